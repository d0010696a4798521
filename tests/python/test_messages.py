"""The toolkit's lines go to the logger "kivo", never to standard output,
and the plug-in is loaded from the package's own folder."""

import os
import subprocess
import sys

import kivo

IMPORT_AND_REPORT = """
import logging, sys
logging.basicConfig(stream=sys.stderr, level=logging.INFO, format="%(name)s %(levelname)s %(message)s")
import kivo
print("plug-in", kivo.plugin_loaded())
"""


def test_import_prints_nothing_and_logs_the_plugin_line():
    run = subprocess.run([sys.executable, "-c", IMPORT_AND_REPORT], capture_output=True, text=True, check=True,
                         env=os.environ)
    plugin_here = os.path.exists(os.path.join(os.path.dirname(kivo._kivo.__file__), "libKivoPerformanceLib.so"))
    assert run.stdout == f"plug-in {plugin_here}\n"
    logged = "kivo INFO info: loaded Kivo performance library\n"
    assert (logged in run.stderr) == plugin_here


def test_the_load_line_of_static_initialisation_goes_to_the_logger_too(tmp_path):
    # An interpreter with the plug-in beside it: the toolkit's own loader
    # finds it while the extension's static objects are constructed, before
    # the package has set the logger.
    plugin = os.path.join(os.path.dirname(kivo._kivo.__file__), "libKivoPerformanceLib.so")
    interpreter = tmp_path / "python3"
    interpreter.write_bytes(open(os.path.realpath(sys.executable), "rb").read())
    interpreter.chmod(0o755)
    (tmp_path / "libKivoPerformanceLib.so").write_bytes(open(plugin, "rb").read())
    run = subprocess.run([str(interpreter), "-c", IMPORT_AND_REPORT], capture_output=True, text=True, check=True)
    assert run.stdout == "plug-in True\n"
    assert run.stderr.count("kivo INFO info: loaded Kivo performance library\n") == 1
