#!/usr/bin/python3
"""Prints what Python's zipfile reads from an archive, as JSON:

{"bad": name of the first entry whose checksum fails, or null,
 "entries": [{"name": ..., "method": "stored" or "deflated", "extra": bytes of its extra field,
              "size": ..., "sha256": of its content}, ...]}
"""
import hashlib
import json
import sys
import zipfile

METHODS = {zipfile.ZIP_STORED: "stored", zipfile.ZIP_DEFLATED: "deflated"}


def main(path):
    with zipfile.ZipFile(path) as archive:
        entries = [{"name": info.filename, "method": METHODS.get(info.compress_type, str(info.compress_type)),
                    "extra": len(info.extra), "size": info.file_size,
                    "sha256": hashlib.sha256(archive.read(info)).hexdigest()}
                   for info in archive.infolist()]
        print(json.dumps({"bad": archive.testzip(), "entries": entries}))


if __name__ == "__main__":
    main(sys.argv[1])
