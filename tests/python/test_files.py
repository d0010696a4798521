"""Reading and writing through the toolkit's readers and writers."""

import gc
import os
import subprocess

import numpy as np
import pytest

import kivo
from conftest import blobs, blobs_colour, read_pnm, tool, write_pnm


@pytest.mark.parametrize("colour", [False, True])
def test_load_reads_what_the_file_holds_into_an_array_of_its_own(tmp_path, colour):
    image = blobs_colour((33, 47), 1) if colour else blobs((33, 47), 1)
    path = tmp_path / ("a.ppm" if colour else "a.pgm")
    write_pnm(path, image)
    loaded = kivo.load(path)
    np.testing.assert_array_equal(loaded, image)
    assert loaded.flags.c_contiguous and loaded.flags.writeable
    # The array keeps the buffer the reader allocated, past the reader's call.
    os.remove(path)
    loaded[0, 0] = 7
    assert loaded[0, 0].tolist() == (7 if not colour else [7, 7, 7])
    # A view keeps the buffer alive after the array itself is gone.
    view = loaded[1:]
    del loaded
    gc.collect()
    np.testing.assert_array_equal(view, image[1:])


@pytest.mark.parametrize("name,colour", [("a.bmp", False), ("a.bmp", True), ("a.pgm", False), ("a.PPM", True)])
def test_save_writes_the_toolkits_bytes(tmp_path, name, colour):
    image = blobs_colour((21, 30), 2) if colour else blobs((21, 30), 2)
    source = tmp_path / ("in.ppm" if colour else "in.pgm")
    write_pnm(source, image)
    expected = tmp_path / ("expected" + name[-4:])
    subprocess.run([tool("KIVO_REFERENCE_TOOL"), "copy", str(source), str(expected)], check=True)
    kivo.save(image, str(tmp_path / name))
    assert (tmp_path / name).read_bytes() == expected.read_bytes()
    np.testing.assert_array_equal(kivo.load(tmp_path / name), image)


def test_save_refusals_and_failures(tmp_path):
    grey = blobs((5, 6), 3)
    with pytest.raises(ValueError, match="cannot write .*a.ppm"):
        kivo.save(grey, tmp_path / "a.ppm")
    target = tmp_path / "kept.pgm"
    write_pnm(target, grey)
    before = target.read_bytes()
    with pytest.raises(FileExistsError, match="file exists"):
        kivo.save(grey[::-1], target, replace=False)
    assert target.read_bytes() == before
    with pytest.raises(OSError, match="cannot write"):
        kivo.save(grey, tmp_path / "missing-folder" / "a.pgm")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["kept.pgm"]


def test_load_failures(tmp_path):
    with pytest.raises(FileNotFoundError):
        kivo.load(tmp_path / "none.pgm")
    with pytest.raises(ValueError, match="must end in .bmp, .pgm or .ppm"):
        kivo.load(tmp_path / "a.png")
    short = tmp_path / "short.pgm"
    short.write_bytes(b"P5\n4 4\n255\n" + bytes(10))
    with pytest.raises(OSError, match="cannot read"):
        kivo.load(short)


def test_read_pnm_helper_agrees_with_the_toolkit(tmp_path):
    image = blobs((9, 11), 4)
    write_pnm(tmp_path / "a.pgm", image)
    kivo.save(kivo.load(tmp_path / "a.pgm"), tmp_path / "b.pgm")
    np.testing.assert_array_equal(read_pnm(tmp_path / "b.pgm"), image)
