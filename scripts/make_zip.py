#!/usr/bin/env python3
"""Packs a release archive: make_zip.py ARCHIVE FOLDER FILE...

Every FILE goes into FOLDER inside the archive; text files (.txt) get Windows line ends so
that every editor on Windows shows them as written. Entries carry a fixed date, so the same
files always give the same archive.
"""

import sys
import zipfile
from pathlib import Path

FIXED_DATE = (2026, 1, 1, 0, 0, 0)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    archive, folder, files = Path(argv[0]), argv[1], [Path(f) for f in argv[2:]]
    archive.parent.mkdir(parents=True, exist_ok=True)
    partial = archive.with_name(archive.name + ".part")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as zf:
        for path in files:
            data = path.read_bytes()
            if path.suffix.lower() == ".txt":
                data = data.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            info = zipfile.ZipInfo(f"{folder}/{path.name}", FIXED_DATE)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            zf.writestr(info, data)
    partial.replace(archive)
    print(f"{archive}: {', '.join(p.name for p in files)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
