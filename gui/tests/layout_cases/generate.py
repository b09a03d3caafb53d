#!/usr/bin/env python3
"""Lays the boxes of cases.txt out in headless Chromium and writes expected.txt.

Run by hand when cases change; the output is checked in so the tests need no browser:
    python3 gui/tests/layout_cases/generate.py
"""
import html
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def read_cases(path):
    cases = []
    for raw in open(path, encoding="utf-8"):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        words = line.split(None, 3)
        if words[0] == "case":
            cases.append((words[1], []))
        elif words[0] == "box":
            style = words[3] if len(words) > 3 else ""
            cases[-1][1].append((words[1], words[2], style))
        else:
            sys.exit(f"unknown line: {line}")
    return cases


def to_css(style):
    out = []
    for declaration in filter(None, (d.strip() for d in style.split(";"))):
        name, value = (part.strip() for part in declaration.split(":", 1))
        if name == "grid-columns":
            out.append(f"display:grid;grid-template-columns:repeat({value},minmax(0,1fr))")
        elif name == "column-span":
            out.append(f"grid-column:span {value}")
        elif name == "border-width":
            out.append(f"border-width:{value};border-style:solid")
        else:
            out.append(f"{name}:{value}")
    return ";".join(out)


def page(cases):
    parts = [
        "<!doctype html><html><head><style>",
        "body{margin:0} .case{display:block;position:relative;margin-bottom:20px}",
        ".case div{box-sizing:border-box;display:flex;position:relative;margin:0;padding:0;",
        "border:0 solid black;scrollbar-width:none;min-width:auto}",
        "</style></head><body>",
    ]
    for name, boxes in cases:
        children = {}
        for box_id, parent, style in boxes:
            children.setdefault(parent, []).append((box_id, style))

        def emit(box_id, style):
            inner = "".join(emit(*child) for child in children.get(box_id, []))
            return f'<div data-id="{html.escape(box_id)}" style="{html.escape(to_css(style))}">{inner}</div>'

        root = boxes[0]
        parts.append(f'<div class="case" data-case="{name}">{emit(root[0], root[2])}</div>')
    parts.append("<pre id='out'></pre><script>")
    parts.append(
        """
const lines = [];
for (const c of document.querySelectorAll('.case')) {
  const root = c.firstElementChild.getBoundingClientRect();
  for (const el of c.querySelectorAll('[data-id]')) {
    const r = el.getBoundingClientRect();
    const f = v => (Math.round(v * 1000) / 1000).toString();
    lines.push([c.dataset.case, el.dataset.id, f(r.left - root.left), f(r.top - root.top), f(r.width), f(r.height)].join(' '));
  }
}
document.getElementById('out').textContent = lines.join('\\n');
"""
    )
    parts.append("</script></body></html>")
    return "".join(parts)


def main():
    cases = read_cases(os.path.join(HERE, "cases.txt"))
    with tempfile.TemporaryDirectory() as work:
        page_path = os.path.join(work, "cases.html")
        with open(page_path, "w", encoding="utf-8") as f:
            f.write(page(cases))
        command = [
            "chromium", "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", f"--user-data-dir={os.path.join(work, 'profile')}",
            "--dump-dom", "file://" + page_path,
        ]
        if os.geteuid() == 0:
            command.insert(1, "--no-sandbox")
        dom = subprocess.run(command, check=True, capture_output=True, text=True, timeout=120).stdout
    match = re.search(r"<pre id=\"out\">(.*?)</pre>", dom, re.S)
    if not match:
        sys.exit("chromium gave no bounds")
    body = html.unescape(match.group(1)).strip()
    with open(os.path.join(HERE, "expected.txt"), "w", encoding="utf-8") as f:
        f.write("# case id x y width height, from Chromium; regenerate with generate.py\n")
        f.write(body + "\n")
    print(f"{len(body.splitlines())} boxes written")


if __name__ == "__main__":
    main()
