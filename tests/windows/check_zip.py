#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Tirmuna developers
# SPDX-License-Identifier: MIT
"""The zip holds the installed Windows folder, file for file, under its name.

  check_zip.py ZIP FOLDER
"""

import sys
import zipfile
from pathlib import Path

archive, folder = sys.argv[1], Path(sys.argv[2])
with zipfile.ZipFile(archive) as z:
    zipped = {i.filename: z.read(i) for i in z.infolist() if not i.is_dir()}
shipped = {f"{folder.name}/{p.relative_to(folder).as_posix()}": p.read_bytes()
           for p in folder.rglob("*") if p.is_file()}
differ = sorted(n for n in zipped.keys() | shipped.keys() if zipped.get(n) != shipped.get(n))
if differ:
    sys.exit(f"{archive} does not hold {folder} file for file: {differ[:5]}")
print(f"{archive}: {len(zipped)} files, the folder's")
