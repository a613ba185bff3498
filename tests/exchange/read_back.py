#!/usr/bin/python3
"""Reads an exported file with Python's own readers and prints what they found as JSON:

  delimited PATH DELIMITER ENCODING     csv module            {"bom", "rows"}
  fixed PATH ENCODING WIDTHS            column slices         {"bom", "rows", "lengths"}
  html PATH                             html.parser           {"title", "caption", "rows", "numbers"}
  xml PATH                              xml.etree             {"root", "schema", "columns", "rows", "iso"}
  json PATH                             json                  the document as read
  ldif PATH ATTRIBUTES                  python-ldap's ldif    {"rows", "dns", "keys", "objectClasses", "longest"}

"rows" holds the title row first where the format has one; a cell is a string, or null where
the format says NULL. ENCODING is a Python codec name ("utf-8" reads past a byte order mark);
WIDTHS and ATTRIBUTES are comma-separated.
"""
import codecs
import csv
import html.parser
import io
import json
import sys
import xml.etree.ElementTree as ElementTree

XSI = "{http://www.w3.org/2001/XMLSchema-instance}"


def text_of(path, encoding):
    raw = open(path, "rb").read()
    bom = raw.startswith(codecs.BOM_UTF8)
    codec = "utf-8-sig" if encoding == "utf-8" else encoding
    return bom, raw.decode(codec)


def delimited(path, delimiter, encoding):
    bom, text = text_of(path, encoding)
    rows = list(csv.reader(io.StringIO(text, newline=""), delimiter=delimiter, strict=True))
    return {"bom": bom, "rows": rows}


def fixed(path, encoding, widths):
    bom, text = text_of(path, encoding)
    widths = [int(w) for w in widths.split(",")]
    lines = text.split("\r\n")
    if lines[-1] != "":
        raise SystemExit("the last record has no CR LF")
    rows, lengths = [], []
    for line in lines[:-1]:
        cells, at = [], 0
        for width in widths:
            cells.append(line[at:at + width])
            at += width + 1
        rows.append(cells)
        lengths.append(len(line))
    return {"bom": bom, "rows": rows, "lengths": lengths}


class TableParser(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.rows, self.numbers = [], []
        self.title = self.caption = ""
        self.cell = None
        self.within = None

    def handle_starttag(self, tag, attrs):
        if tag == "tr":
            self.rows.append([])
            self.numbers.append([])
        elif tag in ("td", "th"):
            self.cell = ""
            self.numbers[-1].append("number" in (dict(attrs).get("class") or "").split())
        elif tag == "br" and self.cell is not None:
            self.cell += "\n"
        elif tag in ("title", "caption"):
            self.within = tag

    def handle_endtag(self, tag):
        if tag in ("td", "th"):
            self.rows[-1].append(self.cell)
            self.cell = None
        elif tag in ("title", "caption"):
            self.within = None

    def handle_data(self, data):
        if self.cell is not None:
            self.cell += data
        elif self.within:
            setattr(self, self.within, getattr(self, self.within) + data)


def read_html(path):
    parser = TableParser()
    parser.feed(open(path, encoding="utf-8").read())
    parser.close()
    return {"title": parser.title, "caption": parser.caption, "rows": parser.rows, "numbers": parser.numbers}


def read_xml(path):
    root = ElementTree.parse(path).getroot()
    columns = [dict(column.attrib) for column in root.find("columns")]
    rows, iso = [[column["title"] for column in columns]], [[None] * len(columns)]
    for row in root.findall("row"):
        names = [element.tag for element in row]
        if names != [column["name"] for column in columns]:
            raise SystemExit("row elements %s do not follow the columns" % names)
        rows.append([None if element.get(XSI + "nil") == "true" else (element.text or "") for element in row])
        iso.append([element.get("iso") for element in row])
    return {"root": root.tag, "schema": root.get(XSI + "noNamespaceSchemaLocation"), "columns": columns,
            "rows": rows, "iso": iso}


def read_json(path):
    def refuse(constant):
        raise SystemExit("JSON has no " + constant)
    with open(path, encoding="utf-8") as file:
        return json.load(file, parse_constant=refuse)


def read_ldif(path, attributes):
    import ldap.dn
    import ldif

    names = attributes.split(",")
    with open(path, "rb") as file:
        longest = max(len(line.rstrip(b"\r\n")) for line in file)
    with open(path, "rb") as file:
        records = ldif.LDIFRecordList(file)
        records.parse()
    rows, dns, keys, classes = [names], [], [], []
    for dn, entry in records.all_records:
        found = {name.lower(): [value.decode("utf-8") for value in values] for name, values in entry.items()}
        rows.append([found[name.lower()][0] if name.lower() in found else None for name in names])
        dns.append(dn)
        first = ldap.dn.str2dn(dn)[0][0]
        keys.append({"attribute": first[0], "value": first[1], "cn": found.get("cn")})
        classes.append(found.get("objectclass"))
    return {"rows": rows, "dns": dns, "keys": keys, "objectClasses": classes, "longest": longest}


def main(command, *arguments):
    readers = {"delimited": delimited, "fixed": fixed, "html": read_html, "xml": read_xml, "json": read_json,
               "ldif": read_ldif}
    json.dump(readers[command](*arguments), sys.stdout)


if __name__ == "__main__":
    main(*sys.argv[1:])
