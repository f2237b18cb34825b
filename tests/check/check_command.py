#!/usr/bin/env python3
"""korvane-map --check --json against the text report of the same folder: the JSON parses,
each finding rebuilt from its fields by the text rule is the text line, the tallies and counts
agree, and the exit status is the one the document names. Also the line a start prints when
images are missing."""
import json
import os
import subprocess
import sys
import tempfile

viewer, generator = sys.argv[1], sys.argv[2]


def run(*args):
    done = subprocess.run([viewer, *args], capture_output=True)
    return done.returncode, done.stdout.decode("utf-8")


def finding_line(f):
    line = f"{f['level']}: {f['file']}"
    if f["line"] is not None:
        line += f":{f['line']}"
    if f["record"] is not None:
        line += f": record {f['record']}"
    if f["field"] is not None or f["value"] is not None:
        line += ": " + (f["field"] or "")
        if f["value"] is not None:
            line += (" " if f["field"] else "") + '"' + f["value"] + '"'
    line += ": " + f["problem"]
    if f["effect"] is not None:
        line += "; " + f["effect"]
    return line


def plural(n, word):
    return f"{n} {word}" + ("" if n == 1 else "s")


def expected_text(doc):
    lines = [finding_line(f) for f in doc["findings"]]
    lines.append("summary:")
    for t in doc["summary"]:
        lines.append(f"  {t['group']}: {t['loaded']} of {t['total']} loaded, "
                     f"{t['missing']} missing, {t['refused']} refused")
    lines.append(", ".join([plural(doc["errors"], "error"), plural(doc["warnings"], "warning"),
                            plural(doc["notes"], "note")]))
    return "\n".join(lines) + "\n"


def check_folder(folder, status):
    text_rc, text = run("--check", "--data", folder)
    json_rc, document = run("--check", "--json", "--data", folder)
    doc = json.loads(document)
    assert text_rc == json_rc == doc["exitStatus"] == status, (folder, text_rc, json_rc, doc["exitStatus"])
    assert doc["dataFolder"] == folder
    levels = [f["level"] for f in doc["findings"]]
    assert (doc["errors"], doc["warnings"], doc["notes"]) == tuple(
        levels.count(level) for level in ("error", "warning", "note"))
    rebuilt = expected_text(doc)
    if rebuilt != text:
        for a, b in zip(rebuilt.splitlines(), text.splitlines()):
            if a != b:
                sys.exit(f"{folder}: JSON gives\n  {a}\nwhere the text says\n  {b}")
        sys.exit(f"{folder}: the JSON and the text differ in length")
    return doc


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(text.encode("latin-1"))


with tempfile.TemporaryDirectory(prefix="korvane-check-json-") as work:
    demo = os.path.join(work, "demo")
    subprocess.run([generator, demo], check=True)
    doc = check_folder(demo, 0)
    assert doc["errors"] == 0 and doc["warnings"] == 0, "the demo data has errors or warnings"

    broken = os.path.join(work, "broken \"folder\"")
    write(os.path.join(broken, "area_mapdata.csv"), "0,abc\r\n4000,\"x\\y\",\x82\r\n")
    write(os.path.join(broken, "ground_chr_data.csv"),
          "a,b,c,d,e,f,g,h\r\n20,x,y,3,10,0,0,z\r\n4,x,y,70000,5000,0,0,z\r\n")
    doc = check_folder(broken, 1)
    assert doc["errors"] > 0 and doc["warnings"] > 0

    empty = os.path.join(work, "empty")
    os.makedirs(empty)
    check_folder(empty, 1)

    started = subprocess.run([viewer, "--headless", "--unpaced", "--data", empty],
                             stdin=subprocess.DEVNULL, capture_output=True)
    line = (f"korvane-map: 0 of 701 tiles, 0 of 384 sprites and 0 of 100 glyphs loaded from {empty} "
            "(run --check for details)")
    assert line in started.stderr.decode("utf-8").splitlines(), started.stderr

    for args in (["--json"], ["--check", "--data", os.path.join(work, "none")], ["--check", "--bogus"]):
        rc, _ = run(*args)
        assert rc == 2, (args, rc)
print("ok")
