"""kivo.batch on a Dask LocalCluster and locally: the same files as
kivo-binarize, byte for byte, the command's rules for existing outputs,
and no file lost or doubled when a worker dies mid-batch."""

import os
import signal
import subprocess
import threading
import time
from pathlib import Path

import numpy as np
import pytest

from conftest import blobs, blobs_colour, tool, write_pnm

distributed = pytest.importorskip("distributed", reason="Dask distributed (python3-distributed) is not installed")
cv2 = pytest.importorskip("cv2", reason="OpenCV-Python (python3-opencv) writes the PNG inputs")

from kivo.batch import binarize_files, output_path  # noqa: E402


def make_inputs(folder: Path, count: int, shape=(48, 64)) -> list:
    """PNG, PGM and BMP inputs, colour and grey, a damaged file and a
    missing one."""
    folder.mkdir(parents=True, exist_ok=True)
    paths = []
    for i in range(count):
        if i % 3 == 0:
            path = folder / f"scene{i:03d}.png"
            cv2.imwrite(str(path), blobs_colour(shape, i)[..., ::-1])
        elif i % 3 == 1:
            path = folder / f"scene{i:03d}.pgm"
            write_pnm(path, blobs(shape, i))
        else:
            path = folder / f"scene{i:03d}.ppm"
            write_pnm(path, blobs_colour(shape, i))
        paths.append(str(path))
    (folder / "damaged.pgm").write_bytes(b"P5\n9 9\n255\n" + bytes(5))
    return paths + [str(folder / "damaged.pgm"), str(folder / "missing.png")]


def command_outputs(paths, folder: Path, options) -> set:
    """Runs kivo-binarize; returns the inputs it reported as failed."""
    run = subprocess.run([tool("KIVO_BINARIZE"), "--output-dir", str(folder), "--quiet", *options, *paths],
                         capture_output=True, text=True)
    assert run.returncode in (0, 1), run.stderr
    return {path for path in paths if f"kivo-binarize: {path}: " in run.stderr}


def contents(folder: Path) -> dict:
    return {path.name: path.read_bytes() for path in sorted(folder.iterdir())}


@pytest.fixture(scope="module")
def client():
    cluster = distributed.LocalCluster(n_workers=3, threads_per_worker=1, processes=True, dashboard_address=":0")
    with distributed.Client(cluster) as connected:
        yield connected
    cluster.close()


OPTION_SETS = [
    ({}, []),
    ({"threshold": "otsu", "open_size": 5, "weighted_grey": True, "format": "png", "suffix": "-b"},
     ["--threshold", "otsu", "--open", "5", "--weighted-grey", "--format", "png", "--suffix", "-b"]),
    ({"threshold": 200, "open_size": 0, "format": "bmp"}, ["--threshold", "200", "--open", "0", "--format", "bmp"]),
    ({"format": "ppm", "open_size": 10}, ["--format", "ppm", "--open", "10"]),
    ({"close_size": 5, "despeckle_area": 30}, ["--close", "5", "--despeckle", "30"]),
    ({"format": "tiff"}, ["--format", "tiff"]),
    ({"format": "png1", "threshold": "otsu"}, ["--format", "png1", "--threshold", "otsu"]),
    ({"format": "pbm", "threshold": "triangle"}, ["--format", "pbm", "--threshold", "triangle"]),
]


@pytest.mark.parametrize("options,arguments", OPTION_SETS, ids=["defaults", "otsu-png", "bmp", "ppm", "clean-ups", "tiff", "png1", "pbm"])
@pytest.mark.parametrize("on_cluster", [True, False], ids=["cluster", "local"])
def test_outputs_equal_the_commands(tmp_path, client, options, arguments, on_cluster):
    inputs = make_inputs(tmp_path / "in", 14)
    failed_by_command = command_outputs(inputs, tmp_path / "expected", arguments)
    summary = binarize_files(inputs, tmp_path / "out", client=client if on_cluster else None, files_per_task=3,
                             **options)
    assert contents(tmp_path / "out") == contents(tmp_path / "expected")
    assert {path for path, _ in summary.failed} == failed_by_command == set(inputs[-2:])
    assert [path for path, _ in summary.done] == inputs[:-2]
    assert all(os.path.exists(output) for _, output in summary.done)
    assert all(output == output_path(path, str(tmp_path / "out"), options.get("suffix", "_bin"),
                                     options.get("format", "pgm")) for path, output in summary.done)


def test_existing_outputs_follow_the_commands_rules(tmp_path, client):
    inputs = make_inputs(tmp_path / "in", 6)[:6]
    out = tmp_path / "out"
    out.mkdir()
    old = output_path(inputs[0], str(out))
    Path(old).write_bytes(b"old")

    refused = binarize_files(inputs, out, client=client)
    assert [path for path, _ in refused.failed] == inputs[:1] and "exists" in refused.failed[0][1]
    assert Path(old).read_bytes() == b"old" and len(refused.done) == 5

    skipped = binarize_files(inputs, out, client=client, skip_existing=True)
    assert [path for path, _ in skipped.skipped] == inputs and not skipped.done and skipped.ok

    forced = binarize_files(inputs, out, client=client, force=True)
    assert [path for path, _ in forced.done] == inputs and Path(old).read_bytes() != b"old"

    # An output that is one of the inputs is never replaced, even with force.
    clash = binarize_files([str(out / "a.pgm"), old], out, client=client, force=True, suffix="", format="pgm")
    assert "is an input" in dict(clash.failed)[old]

    with pytest.raises(ValueError, match="exclude each other"):
        binarize_files(inputs, out, skip_existing=True, force=True)
    with pytest.raises(ValueError, match="open_size must be from 0 to 10"):
        binarize_files(inputs, out, open_size=11)
    with pytest.raises(ValueError, match="close_size must be from 0 to 99"):
        binarize_files(inputs, out, close_size=100)


def test_relative_paths_are_the_clients(tmp_path, client, monkeypatch):
    inputs = make_inputs(tmp_path / "in", 4)[:4]
    monkeypatch.chdir(tmp_path)
    relative = [os.path.relpath(path) for path in inputs]
    summary = binarize_files(relative, "out", client=client)
    assert [path for path, _ in summary.done] == relative
    assert sorted(os.listdir(tmp_path / "out")) == sorted(Path(output_path(p, "out")).name for p in relative)


def commands_writing_into(folder: Path) -> list:
    """Process ids of kivo-binarize commands whose output folder is folder."""
    found = []
    for entry in Path("/proc").iterdir():
        try:
            arguments = (entry / "cmdline").read_bytes().split(b"\0")
        except OSError:
            continue
        if any(a.endswith(b"kivo-binarize") for a in arguments) and os.fsencode(str(folder)) in arguments:
            found.append(int(entry.name))
    return found


def test_a_killed_worker_loses_and_doubles_no_file(tmp_path):
    inputs = make_inputs(tmp_path / "in", 150, shape=(240, 320))[:150]
    command_outputs(inputs, tmp_path / "expected", ["--format", "png"])
    out = tmp_path / "out"
    cluster = distributed.LocalCluster(n_workers=3, threads_per_worker=1, processes=True, dashboard_address=":0")
    with distributed.Client(cluster) as client:
        outcome = {}
        batch = threading.Thread(target=lambda: outcome.update(
            summary=binarize_files(inputs, out, client=client, files_per_task=2, format="png")))
        batch.start()
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline and (not out.exists() or len(os.listdir(out)) < 10):
            time.sleep(0.005)
        busy = [address for address, keys in client.processing().items() if keys]
        assert busy, "no worker was busy"
        written_before = len(list(out.glob("*.png")))
        os.kill(client.run(os.getpid)[busy[0]], signal.SIGKILL)
        batch.join(300)
    cluster.close()
    assert written_before < len(inputs), "the batch ended before the worker was killed"

    summary = outcome["summary"]
    assert summary.ok and [path for path, _ in summary.done] == inputs
    # A command of the killed worker stops once told; then nothing more appears.
    deadline = time.monotonic() + 30
    while commands_writing_into(out) and time.monotonic() < deadline:
        time.sleep(0.05)
    assert not commands_writing_into(out)
    assert contents(out) == contents(tmp_path / "expected")
