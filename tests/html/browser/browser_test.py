"""tomelens-html's sites in a real browser (headless Chromium): every link
leads to a page that exists, the menus open, the search box finds a line
and leads to its entry, and the box table and blocks of the sample guide's
"Tables, bars and shades" join, at 100 % and at 200 %.

  browser_test.py CASE --html PROGRAM --sample GUIDE --maker MAKE_BROWSER_GUIDE
  CASE: links, menus, search, pixels

Exits 77 (skipped) when Chromium cannot start here."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import urllib.parse

import chromium

failures = []


def check(holds, what):
    if not holds:
        failures.append(what)
        print("FAIL:", what)
    return holds


def make_site(args, work):
    guide = os.path.join(work, "browser-test.ng")
    subprocess.run([args.maker, guide], check=True)
    site = os.path.join(work, "site")
    run = subprocess.run([args.html, args.sample, guide, "-o", site], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("tomelens-html failed (%d): %s" % (run.returncode, run.stderr))
    return site


def url_of(path):
    return "file://" + urllib.parse.quote(os.path.abspath(path))


def page_of_title(site, folder, title):
    """The page of the guide's folder whose <title> starts with `title`."""
    for name in sorted(os.listdir(os.path.join(site, folder))):
        if name.endswith(".html") and name != "index.html":
            with open(os.path.join(site, folder, name), encoding="utf-8") as f:
                if ("<title>" + title) in f.read():
                    return os.path.join(site, folder, name)
    raise AssertionError("no page titled " + title)


# -- links -----------------------------------------------------------------

def test_links(site):
    with chromium.Browser() as b:
        start = url_of(os.path.join(site, "index.html"))
        queue, seen, came_from = [start], {start}, {start: "(start)"}
        fonts_checked = False
        while queue:
            url = queue.pop(0)
            error = b.load(url)
            if not check(error is None, "%s (linked from %s) does not load: %s" % (url, came_from[url], error)):
                continue
            check(b.js("getComputedStyle(document.documentElement).getPropertyValue('--fg') !== ''"),
                  url + ": the style sheet is not applied")
            check(b.js("typeof searchLines === 'function'"), url + ": the site's script is not loaded")
            if not fonts_checked and b.js("document.querySelector('pre.text') !== null"):
                faces = b.js("""Promise.all([document.fonts.load('16px "Tomelens Mono"'),
                                             document.fonts.load('bold 16px "Tomelens Mono"')])
                                .then(loaded => loaded.map(l => l.length))""")
                check(faces == [1, 1], "the two faces of the pages' font do not load: %s" % faces)
                fonts_checked = True
            for link in b.js("[...document.querySelectorAll('a[href]')].map(a => a.href)"):
                target = link.split("#")[0]
                if target not in seen:
                    seen.add(target)
                    came_from[target] = url
                    queue.append(target)
        check(fonts_checked, "no page with an entry's text was met")
        pages = set()
        for folder, _, files in os.walk(site):
            pages.update(url_of(os.path.join(folder, f)) for f in files if f.endswith(".html"))
        check(pages == seen, "pages never linked to: %s; links to no page: %s" % (
            sorted(pages - seen), sorted(seen - pages)))
        print("followed every link of %d pages" % len(seen))


# -- menus -----------------------------------------------------------------

MENU = "[...document.querySelectorAll('.menus details')]"


def menu_state(b):
    return b.js(MENU + ".map(d => [d.querySelector('summary').textContent, d.open, "
                "d.querySelector('ul').checkVisibility()])")


def centre(b, selector):
    r = b.js("(() => { const r = document.querySelector(%r).getBoundingClientRect(); "
             "return [r.x + r.width / 2, r.y + r.height / 2]; })()" % selector)
    return r[0], r[1]


def test_menus(site):
    index = url_of(os.path.join(site, "tomelens-tour", "index.html"))
    with chromium.Browser() as b:
        check(b.load(index) is None, "the guide's index page loads")
        check(menu_state(b) == [["Tour", False, False], ["Keys", False, False], ["Guides", False, False]],
              "three closed menus: %s" % menu_state(b))
        # The mouse: a click on a title opens its drop-down over the page.
        x, y = centre(b, ".menus details:nth-of-type(2) summary")
        b.click(x, y)
        check(menu_state(b)[1] == ["Keys", True, True], "a click opens Keys: %s" % menu_state(b))
        on_top = b.js("(() => { const a = document.querySelector('.menus details:nth-of-type(2) li a');"
                      "const r = a.getBoundingClientRect();"
                      "return document.elementFromPoint(r.x + r.width / 2, r.y + r.height / 2) === a; })()")
        check(on_top, "the open drop-down lies over the page")
        b.click(700, 600)
        check(not any(m[1] for m in menu_state(b)), "a click elsewhere closes it: %s" % menu_state(b))
        # The keyboard: Tab to a title, Enter opens, Tab to a choice, Enter follows it.
        b.js("document.querySelector('.menus details:nth-of-type(3) summary').focus()")
        b.key("Enter", keycode=13, text="\r")
        check(menu_state(b)[2] == ["Guides", True, True], "Enter opens Guides: %s" % menu_state(b))
        b.key("Escape", keycode=27)
        check(not menu_state(b)[2][1], "Escape closes it")
        check(b.js("document.activeElement.textContent") == "Guides", "and the focus is on its title")
        b.key("Enter", keycode=13, text="\r")
        b.key("Tab", keycode=9)
        choice = b.js("[document.activeElement.textContent, document.activeElement.href]")
        check(choice[0] == "How a guide is organised", "Tab goes to the first choice: %s" % choice)
        b.key("Enter", keycode=13, text="\r")
        b.wait_for_event("Page.loadEventFired")
        check(b.js("location.href") == choice[1], "Enter follows the choice")
        check(b.js("document.querySelector('pre.text').textContent").strip().startswith("How a guide is organised"),
              "to its entry")
        # Without any script the drop-downs still open.
        b.command("Emulation.setScriptExecutionDisabled", {"value": True})
        b.load(index)
        check(b.js("typeof searchLines") == "undefined", "no script runs")
        x, y = centre(b, ".menus details:nth-of-type(1) summary")
        b.click(x, y)
        check(menu_state(b)[0] == ["Tour", True, True], "without a script a click opens Tour: %s" % menu_state(b))
        b.js("document.querySelector('.menus details:nth-of-type(2) summary').focus()")
        b.key("Enter", keycode=13, text="\r")
        check(menu_state(b)[1] == ["Keys", True, True], "and Enter opens Keys: %s" % menu_state(b))
        # The viewer's keys + and - step to the next and previous entry.
        b.command("Emulation.setScriptExecutionDisabled", {"value": False})
        b.load(index)
        next_page = b.js("document.querySelector('.steps a[rel=next]').href")
        b.key("+", code="NumpadAdd", keycode=107, text="+")
        b.wait_for_event("Page.loadEventFired")
        check(b.js("location.href") == next_page, "keypad + shows the next entry")
        b.key("-", code="NumpadSubtract", keycode=109, text="-")
        b.wait_for_event("Page.loadEventFired")
        check(b.js("location.href").endswith("/877.html") or b.js("location.href") == index,
              "keypad - the previous one: %s" % b.js("location.href"))


# -- search ----------------------------------------------------------------

def found(b):
    return b.js("[document.querySelector('#search output').textContent,"
                " [...document.querySelectorAll('#search li a')].map(a => [a.textContent, a.href])]")


def dump_dom(url):
    profile = tempfile.mkdtemp(prefix="tomelens-chromium-")
    try:
        args = [chromium.find_chromium(), "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile, "--dump-dom", url]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")
        return subprocess.run(args, capture_output=True, text=True, timeout=60).stdout
    finally:
        shutil.rmtree(profile, ignore_errors=True)


def test_search(site):
    with chromium.Browser() as b:
        check(b.load(url_of(os.path.join(site, "index.html"))) is None, "the site's index page loads")
        check(b.js("document.getElementById('search').hidden") is False, "the search box is shown")
        b.js("document.querySelector('#search input').focus()")
        b.type_text("tables, BARS")
        count, places = found(b)
        wanted = [p for p in places if "Tables, bars and shades" in p[0]]
        check(len(wanted) >= 2 and count == "%d lines found" % len(places),
              "lines are found without regard to case: %s %s" % (count, places))
        check(all(p[0].startswith("Tomelens: a guided tour: ") for p in wanted), "each with its guide: %s" % wanted)
        # Its link leads to the entry that holds the line.
        page = [p for p in wanted if "choices" not in p[1]][-1]
        x, y = centre(b, "#search li:nth-of-type(%d) a" % (places.index(page) + 1))
        b.click(x, y)
        b.wait_for_event("Page.loadEventFired")
        check(b.js("location.href") == page[1], "the click follows the link")
        check("Tables, bars and shades" in b.js("document.querySelector('pre.text').textContent"),
              "to the entry with the line")
        dom = dump_dom(page[1].split("#")[0])
        check("Tables, bars and shades" in dom and "<pre class=\"text\">" in dom,
              "--dump-dom of the linked page shows the entry's text")

        b.load(url_of(os.path.join(site, "index.html")))
        b.js("document.querySelector('#search input').focus()")
        b.type_text("zebra")
        count, places = found(b)
        check(count == "1 line found" and len(places) == 1, "one line has zebra: %s %s" % (count, places))
        if places:
            check(places[0][0] == 'Browser <test> & "guide": A line to find: zebra crossing.',
                  "shown as the guide shows it: %r" % places[0][0])
            dom = dump_dom(places[0][1].split("#")[0])
            check("A line to find: zebra crossing." in dom, "--dump-dom of its page shows the line")
        b.js("const i = document.querySelector('#search input'); i.select();")
        b.type_text("no such line anywhere")
        count, places = found(b)
        check(count == "0 lines found" and places == [], "nothing found: %s %s" % (count, places))


# -- pixels ----------------------------------------------------------------

class Cells:
    """The screenshot of an entry's text and the device pixels of its cells."""

    def __init__(self, b, scale):
        self.scale = scale
        # The cells' size from where the characters of the text stand, as a
        # selection of them would show it.
        geometry = b.js(r"""(() => {
            const pre = document.querySelector('pre.text');
            const text = pre.textContent;
            const box = (index) => {
                const walk = document.createTreeWalker(pre, NodeFilter.SHOW_TEXT);
                for (let node = walk.nextNode(), at = 0; node; at += node.length, node = walk.nextNode()) {
                    if (index < at + node.length) {
                        const range = document.createRange();
                        range.setStart(node, index - at);
                        range.setEnd(node, index - at + 1);
                        return range.getBoundingClientRect();
                    }
                }
            };
            const first = text.indexOf('\u2554');
            const below = first + text.indexOf('\n', first) - text.lastIndexOf('\n', first);
            const r = pre.getBoundingClientRect();
            const style = getComputedStyle(pre);
            const page = getComputedStyle(document.documentElement);
            return [r.x + scrollX, r.y + scrollY, r.width, r.height,
                    box(first + 1).left - box(first).left, box(below).top - box(first).top,
                    style.color, page.backgroundColor, text.split('\n')]; })()""")
        x, y, w, h, self.cw, self.ch, ink, paper, self.lines = geometry
        self.ink = rgb(ink)
        self.paper = rgb(paper)
        self.image = b.screenshot(x, y, w, h)
        check(abs(self.image.width - w * scale) <= 1, "the screenshot is in device pixels")

    def dark(self, x, y):
        """Within a quarter of the way from the ink to the paper: a pixel
        blended half with the page, as where two cells fail to meet, is light."""
        p = self.image.at(x, y)
        span = [b - a for a, b in zip(self.ink, self.paper)]
        along = sum((c - a) * s for c, a, s in zip(p, self.ink, span)) / sum(s * s for s in span)
        return along < 0.25

    def box(self, row, col):
        """Device pixels of a cell: x, y, width, height."""
        s = self.scale
        return (round(col * self.cw * s), round(row * self.ch * s), round(self.cw * s), round(self.ch * s))

    def runs(self, values):
        """The runs of True in a list, as (first, last)."""
        out, start = [], None
        for i, v in enumerate(values + [False]):
            if v and start is None:
                start = i
            elif not v and start is not None:
                out.append((start, i - 1))
                start = None
        return out

    def dark_rows(self, row, col):
        """The runs of dark pixels down the middle of a cell."""
        x, y, w, h = self.box(row, col)
        return [(y + a, y + b) for a, b in self.runs([self.dark(x + w // 2, y + k) for k in range(h)])]

    def dark_columns(self, row, col):
        x, y, w, h = self.box(row, col)
        return [(x + a, x + b) for a, b in self.runs([self.dark(x + k, y + h // 2) for k in range(w)])]

    def all_dark(self, x0, y0, x1, y1):
        """Every pixel of the rectangle (inclusive) is dark; else the first light one."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if not self.dark(x, y):
                    return (x, y)
        return None


def rgb(css):
    return tuple(int(float(v)) for v in css[css.index("(") + 1:css.index(")")].split(",")[:3])


def check_table(cells, label):
    lines = cells.lines
    top = next(i for i, l in enumerate(lines) if "╔" in l)
    bottom = next(i for i, l in enumerate(lines) if "╚" in l)
    left, right = lines[top].index("╔"), lines[top].index("╗")
    separator = next(i for i in range(top, bottom) if "╟" in lines[i])
    inner_col = lines[top].index("╤")
    # Double lines are double: two strokes in the middle of ═ and of ║.
    top_rows = cells.dark_rows(top, left + 1)
    bottom_rows = cells.dark_rows(bottom, left + 1)
    left_cols = cells.dark_columns(top + 1, left)
    right_cols = cells.dark_columns(top + 1, right)
    for what, runs in (("═ top", top_rows), ("═ bottom", bottom_rows), ("║ left", left_cols), ("║ right", right_cols)):
        check(len(runs) == 2, "%s: %s is a double line of two strokes: %s" % (label, what, runs))
    if failures:
        return
    single_rows = cells.dark_rows(separator, left + 1)
    single_cols = cells.dark_columns(top + 1, inner_col)
    check(len(single_rows) == 1 and len(single_cols) == 1, "%s: ─ and │ are one stroke: %s %s" % (
        label, single_rows, single_cols))
    if failures:
        return
    # The outer and the inner frame are closed boxes without a seam: every
    # pixel of the strokes of their four sides is dark, from corner to
    # corner, the joints included.
    frames = (("outer", top_rows[0], bottom_rows[1], left_cols[0], right_cols[1]),
              ("inner", top_rows[1], bottom_rows[0], left_cols[1], right_cols[0]))
    for name, t, bt, l, r in frames:
        for side, rect in (("top", (l[0], t[0], r[1], t[1])), ("bottom", (l[0], bt[0], r[1], bt[1])),
                           ("left", (l[0], t[0], l[1], bt[1])), ("right", (r[0], t[0], r[1], bt[1]))):
            light = cells.all_dark(*rect)
            check(light is None, "%s: the %s frame's %s side has a light pixel at %s" % (label, name, side, light))
    # The single lines inside reach from the inner frame to the inner frame.
    _, t, bt, l, r = frames[1]
    for col in [i for i, c in enumerate(lines[top]) if c == "╤"]:
        xs = cells.dark_columns(top + 1, col)
        light = cells.all_dark(xs[0][0], t[0], xs[0][1], bt[1]) if len(xs) == 1 else xs
        check(light is None, "%s: the │ line of column %d has a light pixel at %s" % (label, col, light))
    ys = single_rows[0]
    light = cells.all_dark(l[0], ys[0], r[1], ys[1])
    check(light is None, "%s: the ─ line has a light pixel at %s" % (label, light))


def check_blocks(cells, label):
    lines = cells.lines
    bars = [i for i, l in enumerate(lines) if l.strip().startswith(("Reads", "Writes", "Seeks"))]
    check(len(bars) == 3, "three bars")
    for row in bars:
        line = lines[row]
        first, last = line.index("█"), line.rindex("█")
        x0, y0, _, _ = cells.box(row, first)
        x1, y1, w, h = cells.box(row, last)
        light = cells.all_dark(x0, y0, x1 + w - 1, y1 + h - 1)
        check(light is None, "%s: the bar of line %d has a light pixel at %s" % (label, row, light))
        if "▌" in line:
            x, y, w, h = cells.box(row, line.index("▌"))
            light = cells.all_dark(x, y, x + w // 2 - 1, y + h - 1)
            check(light is None, "%s: ▌ of line %d has a light pixel at %s" % (label, row, light))
            check(not any(cells.dark(x + w // 2 + k, y + h // 2) for k in range(w - w // 2)),
                  "%s: ▌ leaves its right half" % label)
    # The bars' common part is solid across the three lines too.
    common = min(lines[r].rindex("█") for r in bars)
    x0, y0, _, _ = cells.box(bars[0], lines[bars[0]].index("█"))
    x1, y1, w, h = cells.box(bars[-1], common)
    light = cells.all_dark(x0, y0, x1 + w - 1, y1 + h - 1)
    check(light is None, "%s: the bars do not join from line to line: light pixel at %s" % (label, light))
    # Shades: each run one even tone, lighter to darker, then a solid block.
    row = next(i for i, l in enumerate(lines) if "░" in l)
    line = lines[row]
    tones = []
    for ch in "░▒▓█":
        x0, y0, _, _ = cells.box(row, line.index(ch))
        x1, y1, w, h = cells.box(row, line.rindex(ch))
        colours = {cells.image.at(x, y) for y in range(y0, y1 + h) for x in range(x0, x1 + w)}
        check(len(colours) == 1, "%s: the %s run is one even tone: %d colours" % (label, ch, len(colours)))
        tones.append(sum(next(iter(colours))))
    dark_first = sum(cells.ink) < sum(cells.paper)
    check(tones == sorted(tones, reverse=dark_first), "%s: shades go from light to dark: %s" % (label, tones))


def test_pixels(site):
    page = url_of(page_of_title(site, "tomelens-tour", "Tables, bars and shades"))
    for scale, scheme in ((1, "light"), (2, "light"), (1, "dark"), (2, "dark")):
        label = "%d00 %%, %s" % (scale, scheme)
        with chromium.Browser(scale=scale) as b:
            b.command("Emulation.setEmulatedMedia", {"features": [{"name": "prefers-color-scheme", "value": scheme}]})
            check(b.load(page) is None, "the page loads")
            b.js("document.fonts.ready.then(() => true)")
            cells = Cells(b, scale)
            check(cells.ink != cells.paper, label + ": text and page have colours of their own")
            check_table(cells, label)
            check_blocks(cells, label)
        print("%s: box table and blocks checked" % label)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=["links", "menus", "search", "pixels"])
    parser.add_argument("--html", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--maker", required=True)
    args = parser.parse_args()
    work = tempfile.mkdtemp(prefix="tomelens-browser-test-")
    try:
        site = make_site(args, work)
        try:
            globals()["test_" + args.case](site)
        except chromium.Unavailable as e:
            print("SKIPPED: headless Chromium cannot run here:", e)
            return chromium.SKIP
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("%d check(s) failed" % len(failures))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
