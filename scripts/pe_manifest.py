#!/usr/bin/env python3
"""Prints the manifest that a Windows executable carries (its RT_MANIFEST resource).

Usage: pe_manifest.py EXE
Exit status: 0 with the manifest on standard output; 1 when the executable carries none; 2 when
the file cannot be read as a PE image.
"""

import struct
import sys

RT_MANIFEST = 24


class NotPe(Exception):
    pass


def read_manifest(data: bytes):
    def unpack(fmt, offset):
        size = struct.calcsize(fmt)
        if offset < 0 or offset + size > len(data):
            raise NotPe(f"truncated at {offset:#x}")
        return struct.unpack_from(fmt, data, offset)

    if data[:2] != b"MZ":
        raise NotPe("no MZ header")
    (pe,) = unpack("<I", 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise NotPe("no PE signature")
    _, sections, _, _, _, optional_size, _ = unpack("<HHIIIHH", pe + 4)
    optional = pe + 24
    (magic,) = unpack("<H", optional)
    directories = optional + {0x10B: 96, 0x20B: 112}.get(magic, -1)
    if directories < optional:
        raise NotPe(f"unknown optional header {magic:#x}")
    resource_rva, resource_size = unpack("<II", directories + 2 * 8)
    if resource_rva == 0 or resource_size == 0:
        return None
    table = optional + optional_size
    spans = []
    for i in range(sections):
        virtual_size, address, raw_size, raw_pointer = unpack("<IIII", table + i * 40 + 8)
        spans.append((address, max(virtual_size, raw_size), raw_pointer))

    def offset_of(rva):
        for address, size, raw in spans:
            if address <= rva < address + size:
                return raw + rva - address
        raise NotPe(f"address {rva:#x} lies in no section")

    root = offset_of(resource_rva)

    def entries(directory):
        named, numbered = unpack("<HH", directory + 12)
        for i in range(named + numbered):
            name, target = unpack("<II", directory + 16 + i * 8)
            yield name, target

    def first_leaf(target):
        # Below a type: the first name, then the first language.
        while target & 0x80000000:
            inner = root + (target & 0x7FFFFFFF)
            children = list(entries(inner))
            if not children:
                return None
            target = children[0][1]
        rva, size, _, _ = unpack("<IIII", root + target)
        start = offset_of(rva)
        return data[start:start + size]

    for name, target in entries(root):
        if not name & 0x80000000 and name == RT_MANIFEST:
            return first_leaf(target)
    return None


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        with open(argv[1], "rb") as file:
            manifest = read_manifest(file.read())
    except (OSError, NotPe) as error:
        print(f"pe_manifest: cannot read {argv[1]}: {error}", file=sys.stderr)
        return 2
    if manifest is None:
        return 1
    sys.stdout.write(manifest.decode("utf-8", errors="replace"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
