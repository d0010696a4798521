"""kivo.read and kivo.write against the codecs layer's own results, byte for
byte, on the test files of every format."""

import os
import subprocess
from pathlib import Path

import numpy as np
import pytest

import kivo
from conftest import blobs, blobs_colour, read_pnm, tool, write_pnm

DATA = Path(os.environ.get("KIVO_SOURCE_DIR", ".")) / "tests/data"
FILES = ["grey17x16.png", "grey17x16_16bit.png", "grey17x16_bmp3.bmp", "grey17x16_comment.pgm",
         "grey17x16_deflate.tif", "grey17x16_g4.tif", "grey17x16_q100.jpg", "rgb37x23_420.jpg", "rgb7x5_interlaced.png",
         "rgb7x5_lzw.tif", "rgb7x5_palette.png", "rgb7x5_v5.bmp", "rgb7x5_comments.ppm"]


def reference_read(tmp_path: Path, path: Path) -> np.ndarray:
    result = tmp_path / "expected.pnm"
    subprocess.run([tool("KIVO_REFERENCE_TOOL"), "read", str(path), str(result)], check=True)
    return read_pnm(result)


@pytest.mark.parametrize("name", FILES)
def test_read_equals_the_codecs_from_a_path_and_from_bytes(tmp_path, name):
    expected = reference_read(tmp_path, DATA / name)
    from_path = kivo.read(DATA / name)
    np.testing.assert_array_equal(from_path, expected)
    assert from_path.flags.owndata or from_path.base is not None
    np.testing.assert_array_equal(kivo.read((DATA / name).read_bytes()), expected)
    np.testing.assert_array_equal(kivo.read(memoryview(bytearray((DATA / name).read_bytes()))), expected)


def test_read_turns_an_exif_orientation_upright_unless_asked_not_to():
    # An Exif block (big-endian, orientation 6: to be turned a quarter clockwise) after the SOI marker.
    jpeg = (DATA / "grey17x16_q100.jpg").read_bytes()
    tiff = b"MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0"
    block = b"Exif\0\0" + tiff
    oriented = jpeg[:2] + b"\xff\xe1" + (len(block) + 2).to_bytes(2, "big") + block + jpeg[2:]
    stored = kivo.read(jpeg)
    upright, info = kivo.read(oriented, metadata=True)
    assert info["orientation"] == 6
    np.testing.assert_array_equal(upright, np.rot90(stored, -1))
    np.testing.assert_array_equal(kivo.read(oriented, auto_orient=False), stored)


def test_read_options_and_metadata(tmp_path):
    # Two equal pages.
    second, info = kivo.read(DATA / "rgb7x5_two_pages.tif", page=1, metadata=True)
    assert info["page_count"] == 2
    np.testing.assert_array_equal(second, kivo.read(DATA / "rgb7x5.ppm"))
    with pytest.raises(OSError, match="cannot read"):
        kivo.read(DATA / "rgb7x5_two_pages.tif", page=2)
    with pytest.raises(OSError, match="cannot read"):
        kivo.read(DATA / "grey17x16.png", max_pixels=100)
    with pytest.raises(OSError, match="cannot read"):
        kivo.read(DATA / "grey17x16.png", format="tiff")
    with pytest.raises(FileNotFoundError, match="no such file"):
        kivo.read(tmp_path / "missing.png")
    with pytest.raises(OSError, match="cannot read the bytes"):
        kivo.read(b"not an image")
    with pytest.raises(OSError, match="BMP with bit fields is not supported"):
        kivo.read(DATA / "rgba7x5_v5.bmp")


BINARY = kivo.threshold(blobs((19, 26), 4), 100)
GREY = blobs((19, 26), 5)
COLOUR = blobs_colour((19, 26), 6)


@pytest.mark.parametrize("name,image,bits", [
    ("a.png", GREY, 0), ("a.png", COLOUR, 0), ("a.png", BINARY, 1), ("a.tif", GREY, 0), ("a.TIFF", COLOUR, 0),
    ("a.tif", BINARY, 0), ("a.pbm", BINARY, 0), ("a.bmp", GREY, 0), ("a.bmp", COLOUR, 0), ("a.pgm", GREY, 0),
    ("a.ppm", GREY, 0), ("a.ppm", COLOUR, 0)], ids=lambda value: value if isinstance(value, str) else None)
def test_write_writes_the_codecs_bytes(tmp_path, name, image, bits):
    source = tmp_path / ("in.ppm" if image.ndim == 3 else "in.pgm")
    write_pnm(source, image)
    expected = tmp_path / ("expected" + Path(name).suffix)
    subprocess.run([tool("KIVO_REFERENCE_TOOL"), "write", str(source), str(expected), str(bits)], check=True)
    kivo.write(image, tmp_path / name, bits=bits)
    assert (tmp_path / name).read_bytes() == expected.read_bytes()
    round_trip = kivo.read(tmp_path / name)
    np.testing.assert_array_equal(round_trip if round_trip.ndim == image.ndim else round_trip[..., 0], image)


def test_write_options_and_refusals(tmp_path):
    kivo.write(BINARY, tmp_path / "scan", format="tiff", compression="lzw", resolution=(300, 200))
    page, info = kivo.read(tmp_path / "scan", metadata=True)
    np.testing.assert_array_equal(page, BINARY)
    assert info["resolution"] == (300.0, 200.0)
    kivo.write(GREY, tmp_path / "kept.pgm")
    with pytest.raises(FileExistsError, match="file exists"):
        kivo.write(GREY[::-1], tmp_path / "kept.pgm", replace=False)
    np.testing.assert_array_equal(kivo.read(tmp_path / "kept.pgm"), GREY)
    for image, name, options, message in [
            (GREY, "a.pbm", {}, "1-bit file takes only a binary image"),
            (COLOUR, "a.pgm", {}, "colour image cannot be written as PGM"),
            (GREY, "a.jpg", {}, "cannot write"),
            (GREY, "missing-folder/a.png", {}, "cannot write")]:
        with pytest.raises(OSError, match=message):
            kivo.write(image, tmp_path / name, **options)
    with pytest.raises(ValueError, match="bits must be 0, 1 or 8"):
        kivo.write(GREY, tmp_path / "a.png", bits=4)
    with pytest.raises(ValueError, match="unknown compression 'zip'"):
        kivo.write(GREY, tmp_path / "a.tif", compression="zip")
    with pytest.raises(ValueError, match="unknown format 'gif'"):
        kivo.write(GREY, tmp_path / "a.gif", format="gif")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["kept.pgm", "scan"]
