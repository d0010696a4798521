"""kivo-binarize's per-file work as tasks, on a Dask cluster or locally.

binarize_files() runs the command itself, a few files per task, so that
names, formats, atomic writes and per-file errors are exactly the
command's. Workers must see the inputs and the output folder under the
same paths (a shared file system when they run on several hosts).
"""

import concurrent.futures
import os
import shutil
import subprocess
from dataclasses import dataclass, field
from typing import Any, Dict, Iterable, List, Optional, Sequence, Tuple, Union

_LEVEL_METHODS = ("otsu", "triangle", "isodata", "li", "yen", "mean", "minimum")
_FORMATS = ("pgm", "bmp", "ppm", "png", "png1", "pbm", "tiff")
# The file ending of each format, where it is not the format's name.
_ENDINGS = {"png1": "png", "tiff": "tif"}
_COMMAND = "kivo-binarize"


@dataclass
class Summary:
    """What a batch did: (input, output) for each file written, (input,
    reason) for each file skipped or failed, in the order of the inputs."""

    done: List[Tuple[str, str]] = field(default_factory=list)
    skipped: List[Tuple[str, str]] = field(default_factory=list)
    failed: List[Tuple[str, str]] = field(default_factory=list)

    @property
    def ok(self) -> bool:
        """True when no file failed, as the command's exit status 0."""
        return not self.failed


def bundled_command() -> str:
    """The kivo-binarize that came with this package (beside its module)."""
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), _COMMAND)


def stem(name: str) -> str:
    """The stem of a file name, by the rule the command's output names use:
    the name without its last ending; '.', '..' and a name whose only dot
    is its first character are their own stem."""
    if name in (".", "..") or (name.startswith(".") and name.count(".") == 1):
        return name
    dot = name.rfind(".")
    return name[:dot] if dot > 0 else name


def output_path(path: str, output_dir: str, suffix: str = "_bin", format: str = "pgm") -> str:
    """Where the command writes the output of path."""
    return os.path.join(output_dir, stem(os.path.basename(path)) + suffix + "." + _ENDINGS.get(format, format))


def _in_range(value: int, name: str, low: int, high: int) -> None:
    if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
        raise ValueError(f"{name} must be from {low} to {high}, not {value!r}")


def _command_options(threshold: Union[int, str], open_size: int, close_size: int, despeckle_area: int,
                     weighted_grey: bool, format: str, suffix: str, replace: bool) -> List[str]:
    if isinstance(threshold, bool) or not (threshold in _LEVEL_METHODS or isinstance(threshold, int)):
        raise TypeError(f"threshold must be an int or one of {', '.join(_LEVEL_METHODS)}, not {threshold!r}")
    if isinstance(threshold, int) and not 0 <= threshold <= 255:
        raise ValueError(f"threshold must be from 0 to 255, not {threshold}")
    _in_range(open_size, "open_size", 0, 10)
    _in_range(close_size, "close_size", 0, 99)
    _in_range(despeckle_area, "despeckle_area", 0, 100_000_000)
    if format not in _FORMATS:
        raise ValueError(f"format must be one of {', '.join(_FORMATS)}, not {format!r}")
    options = ["--threshold", str(threshold), "--open", str(open_size), "--close", str(close_size), "--despeckle",
               str(despeckle_area), "--format", format, "--suffix", suffix]
    if weighted_grey:
        options.append("--weighted-grey")
    # Without --force an output that already exists is never replaced: the
    # batch has sorted out the outputs present at its start, so one found
    # by a task was written since, by an earlier attempt of the same task.
    options.append("--force" if replace else "--skip-existing")
    return options


def _setpriv() -> Optional[str]:
    return shutil.which("setpriv")


def _run_chunk(inputs: Sequence[str], output_dir: str, options: Sequence[str],
               command: Optional[str]) -> List[Tuple[str, str, str]]:
    """One task: the command on a few files. Returns (input, "done",
    output), (input, "skipped", reason) or (input, "failed", reason) for
    each input."""
    program = command or bundled_command()
    arguments = [program, "--list", "-", "--output-dir", output_dir, "--jobs", "1", "--verbose", *options]
    # When the worker dies the command is told to stop (it finishes or
    # abandons the file under way and removes its temporary file), rather
    # than racing the task's next attempt.
    setpriv = _setpriv()
    if setpriv is not None:
        arguments = [setpriv, "--pdeathsig", "TERM", "--", *arguments]
    run = subprocess.run(arguments, input="".join(path + "\n" for path in inputs), capture_output=True, text=True,
                         errors="surrogateescape")
    # A usage error is the batch's own fault, not a file's.
    if run.returncode == 2:
        raise RuntimeError(f"{_COMMAND} refused its options: {run.stderr.strip()}")
    return _results_of(inputs, run.stderr.splitlines(), run.returncode)


def _results_of(inputs: Sequence[str], lines: Iterable[str], status: int) -> List[Tuple[str, str, str]]:
    """Each input's result from the command's verbose and error lines."""
    by_length = sorted(set(inputs), key=len, reverse=True)
    found: Dict[str, Tuple[str, str]] = {}
    error_prefix = _COMMAND + ": "
    for line in lines:
        for path in by_length:
            if line.startswith(path + " -> "):
                found[path] = ("done", line[len(path) + 4:].rsplit(" (", 1)[0])
            elif line.startswith(path + ": skipped, "):
                found[path] = ("done", line[len(path) + len(": skipped, "):].rsplit(" exists", 1)[0])
            elif line.startswith(error_prefix + path + ": "):
                reason = line[len(error_prefix) + len(path) + 2:]
                # The output appeared between the command's check and its
                # write: the other writer was an earlier attempt.
                if reason.startswith("cannot write ") and reason.endswith(": file exists"):
                    found[path] = ("done", reason[len("cannot write "):-len(": file exists")])
                else:
                    found[path] = ("failed", reason)
            else:
                continue
            break
    ending = f"signal {-status}" if status < 0 else f"status {status}"
    missing = ("failed", f"{_COMMAND} ended ({ending}) before this file")
    return [(path, *found.get(path, missing)) for path in inputs]


def _unlistable(path: str) -> bool:
    # The command reads its list line by line, dropping empty lines and a
    # carriage return before the line feed.
    return path == "" or "\n" in path or path.endswith("\r")


def _sort_out(paths: Sequence[str], output_dir: str, suffix: str, format: str, skip_existing: bool,
              force: bool) -> Tuple[List[str], Summary, Dict[str, Tuple[str, str]]]:
    """The command's checks made once, before any task runs: the inputs to
    process, and the results of those that are not."""
    summary = Summary()
    settled: Dict[str, Tuple[str, str]] = {}
    keys = {os.path.realpath(path) for path in paths}
    todo: List[str] = []
    for path in paths:
        output = output_path(path, output_dir, suffix, format)
        if _unlistable(path):
            settled[path] = ("failed", "a name with a line break or without characters cannot be listed")
        elif os.path.realpath(output) in keys:
            settled[path] = ("failed", f"its output {output} is an input, never replaced")
        elif not force and os.path.lexists(output):
            if skip_existing:
                settled[path] = ("skipped", f"{output} exists")
            else:
                settled[path] = ("failed", f"output {output} exists (force=True replaces it, "
                                           "skip_existing=True leaves it)")
        else:
            todo.append(path)
    return todo, summary, settled


def _chunks(paths: Sequence[str], size: int) -> List[List[str]]:
    return [list(paths[i:i + size]) for i in range(0, len(paths), size)]


def _files_per_task(count: int, slots: int) -> int:
    """About two tasks per slot, so that the last ones end close together,
    but at least 4 and at most 32 files each: a task pays for one start of
    the command and the cluster's scheduling, some milliseconds."""
    return max(4, min(32, -(-count // (2 * slots))))


def _cluster_slots(client: Any) -> int:
    workers = client.scheduler_info().get("workers", {})
    return max(1, sum(int(worker.get("nthreads", 1)) for worker in workers.values()))


def binarize_files(paths: Iterable[Union[str, "os.PathLike[str]"]], output_dir: Union[str, "os.PathLike[str]"], *,
                   threshold: Union[int, str] = 39, open_size: int = 3, close_size: int = 0,
                   despeckle_area: int = 0, weighted_grey: bool = False,
                   format: str = "pgm", suffix: str = "_bin", skip_existing: bool = False, force: bool = False,
                   files_per_task: Optional[int] = None, jobs: Optional[int] = None, client: Any = None,
                   command: Optional[str] = None) -> Summary:
    """Binarizes image files as kivo-binarize --output-dir does, as tasks.

    The options are the command's: threshold (0..255, or an automatic
    level's method: 'otsu', 'triangle', 'isodata', 'li', 'yen', 'mean',
    'minimum'; default 39),
    open_size (--open, 0..10, default 3), close_size (--close, 0..99,
    default 0), despeckle_area (--despeckle, default 0), weighted_grey, format ('pgm',
    'bmp', 'ppm', 'png', 'png1' for 1-bit PNG, 'pbm' or 'tiff'), suffix, and what to do with an output that
    exists: fail (the default), skip_existing=True or force=True. Each task
    runs the command on files_per_task files (default: about two tasks per
    worker thread, 4 to 32 files each); with a dask.distributed
    client the tasks run on its cluster (a task lost with its worker runs
    again), without one on jobs threads of this machine (default: one per
    core), each running one command at a time. command
    names the kivo-binarize to run on the workers (default: the one in the
    package). Returns a Summary; every file is done, skipped or failed.
    """
    if skip_existing and force:
        raise ValueError("skip_existing and force exclude each other")
    if files_per_task is not None and files_per_task < 1:
        raise ValueError(f"files_per_task must be at least 1, not {files_per_task}")
    if jobs is not None and jobs < 1:
        raise ValueError(f"jobs must be at least 1, not {jobs}")
    inputs = [os.fspath(path) for path in paths]
    folder = os.fspath(output_dir)
    options = _command_options(threshold, open_size, close_size, despeckle_area, weighted_grey, format, suffix, force)
    try:
        os.makedirs(folder, exist_ok=True)
    except OSError as error:
        reason = f"cannot create the output folder: {error.strerror}"
        return Summary(failed=[(path, reason) for path in inputs])

    todo, summary, settled = _sort_out(inputs, folder, suffix, format, skip_existing, force)
    slots = _cluster_slots(client) if client is not None else (jobs or os.cpu_count() or 1)
    chunks = _chunks(todo, files_per_task or _files_per_task(len(todo), slots))
    # Workers run in folders of their own: they get absolute paths.
    absolute_chunks = [[os.path.abspath(path) for path in chunk] for chunk in chunks]
    absolute_folder = os.path.abspath(folder)
    if client is not None:
        futures = client.map(_run_chunk, absolute_chunks, output_dir=absolute_folder, options=options,
                             command=command, pure=False)
        results = client.gather(futures)
    else:
        with concurrent.futures.ThreadPoolExecutor(max_workers=slots) as pool:
            results = list(pool.map(lambda chunk: _run_chunk(chunk, absolute_folder, options, command),
                                    absolute_chunks))
    for chunk, chunk_results in zip(chunks, results):
        for path, (_, result, detail) in zip(chunk, chunk_results):
            settled[path] = (result, detail)
    for path in inputs:
        result, detail = settled[path]
        getattr(summary, result).append((path, detail))
    return summary


__all__ = ["Summary", "binarize_files", "bundled_command", "output_path", "stem"]
