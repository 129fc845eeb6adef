#!/usr/bin/env python3
"""Runs the end-to-end tests (test_*.py beside this file, or the names given) and ends with

    e2e: N passed, N failed[, N skipped][, N expected failures]

Exit status 0 only when nothing failed. A failing test leaves a screenshot of the desktop in
the artifacts folder (see harness.py).
"""

import sys
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import harness  # noqa: E402


class ScreenshotResult(unittest.TextTestResult):
    """Counts outcomes and photographs the desktop at each failure."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.passed = 0
        self.failed_tests = set()
        self.partly_skipped = set()

    def _photograph(self, test):
        desktop = harness.current_desktop()
        if desktop:
            path = desktop.screenshot(test.id())
            if path:
                self.stream.writeln(f"    screenshot: {path}")

    def addSuccess(self, test):
        super().addSuccess(test)
        self.passed += 1

    def addFailure(self, test, err):
        super().addFailure(test, err)
        self.failed_tests.add(test.id())
        self._photograph(test)

    def addError(self, test, err):
        super().addError(test, err)
        self.failed_tests.add(test.id())
        self._photograph(test)

    def addSubTest(self, test, subtest, err):
        super().addSubTest(test, subtest, err)
        if err is not None:
            self.failed_tests.add(test.id())
            self._photograph(subtest)

    # A skipped subtest keeps its test from addSuccess; the test passed what it measured
    # and counts as passed, its skipped parts as skipped.
    def addSkip(self, test, reason):
        super().addSkip(test, reason)
        parent = getattr(test, "test_case", None)
        if parent is not None:
            self.partly_skipped.add(parent.id())

    def stopTest(self, test):
        super().stopTest(test)
        if test.id() in self.partly_skipped and test.id() not in self.failed_tests:
            self.passed += 1

    def addUnexpectedSuccess(self, test):
        super().addUnexpectedSuccess(test)
        self.failed_tests.add(test.id())


def main(argv):
    loader = unittest.TestLoader()
    try:
        if argv:
            suite = loader.loadTestsFromNames(argv)
        else:
            suite = loader.discover(str(HERE), pattern="test_*.py", top_level_dir=str(HERE))
    except Exception as error:  # a test module that does not even import
        print(f"cannot load the tests: {error!r}")
        print("e2e: 0 passed, 1 failed")
        return 1
    runner = unittest.TextTestRunner(verbosity=2, resultclass=ScreenshotResult)
    started = time.monotonic()
    try:
        result = runner.run(suite)
    finally:
        harness.stop_shared_desktop()
    # A test counts once however many of its subtests failed; a test with a failed subtest
    # never reaches addSuccess.
    failed = len(result.failed_tests)
    passed = result.passed
    skipped = len(result.skipped)
    line = f"e2e: {passed} passed, {failed} failed"
    if skipped:
        line += f", {skipped} skipped"
    if result.expectedFailures:
        line += f", {len(result.expectedFailures)} expected failures"
    print(f"(e2e run took {time.monotonic() - started:.1f} s)")
    print(line)
    return 0 if failed == 0 and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
