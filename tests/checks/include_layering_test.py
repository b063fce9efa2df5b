#!/usr/bin/env python3
"""The include layering check on small made-up trees: each stray include fails it."""
import contextlib
import io
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import include_layering  # noqa: E402


class ComponentIncludes(unittest.TestCase):
    def check(self, files):
        """Runs the check on a tree made of `files` (path -> text); answers its exit code."""
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            base = {
                "core/src/runtime/clock.cpp": "",
                "zuno-store/include/zuno/store/pools.hpp": "",
                "zuno-domain/include/zuno/domain/log.hpp": "",
                "zuno-fs/include/zuno/fs/file_key.hpp": "",
                "tests/support/zuno/testing/temp_folder.hpp": "",
                "zuno-online/include/zuno/online/limiter.hpp": "",
            }
            for name, text in {**base, **files}.items():
                path = root / name
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_text(text, encoding="utf-8")
            with contextlib.redirect_stdout(io.StringIO()):
                return include_layering.main(root.resolve())

    def test_each_include_is_judged_by_what_the_component_may_use(self):
        cases = [
            ('#include "zuno/domain/log.hpp"\n#include "zuno/fs/file_key.hpp"\n'
             '#include "zuno/online/limiter.hpp"\n#include <string>\n', "src/a.cpp", 0,
             "its own headers, the domain's and fs's"),
            ('#include "zuno/store/pools.hpp"\n', "src/a.cpp", 1, "the store"),
            ('#include <zuno/store/pools.hpp>\n', "src/a.cpp", 1, "the store in angle brackets"),
            ('#include "zuno/core/runtime/clock.hpp"\n', "include/zuno/online/a.hpp", 1, "core"),
            ('#include "zuno/audio/engine.hpp"\n', "src/a.cpp", 1, "another component"),
            ('#include "../../core/src/runtime/clock.cpp"\n', "src/a.cpp", 1,
             "core reached by a relative path"),
            ('#include "../../zuno-store/include/zuno/store/pools.hpp"\n', "src/a.cpp", 1,
             "the store reached by a relative path"),
            ('#include "zuno/testing/temp_folder.hpp"\n', "tests/a_test.cpp", 0,
             "tests may use the shared test support"),
            ('#include "zuno/testing/temp_folder.hpp"\n', "src/a.cpp", 1,
             "the library may not"),
            ('#include "zuno/store/pools.hpp"\n', "tests/a_test.cpp", 1, "nor may tests use the store"),
        ]
        for text, name, expected, reason in cases:
            with self.subTest(reason):
                self.assertEqual(self.check({f"zuno-online/{name}": text}), expected)


if __name__ == "__main__":
    unittest.main()
