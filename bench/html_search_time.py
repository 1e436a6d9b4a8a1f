"""The search box of a site that tomelens-html wrote, timed in headless
Chromium: for each text, the time from the input to the list of lines made
(the search) and to the next frame shown with it, fastest and slowest of
several runs, once the index scripts are loaded and folded.

  bench/html_search_time.py SITE TEXT...
"""

import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "html", "browser"))
import chromium  # noqa: E402

RUNS = 7

MEASURE = r"""(async () => {
  const input = document.querySelector('#search input');
  const frame = () => new Promise(r => requestAnimationFrame(() => setTimeout(r, 0)));
  const times = [];
  for (let k = 0; k < %d; ++k) {
    input.value = ''; input.dispatchEvent(new Event('input'));
    await frame();
    const start = performance.now();
    input.value = %s; input.dispatchEvent(new Event('input'));
    const listed = performance.now();
    await frame();
    times.push([listed - start, performance.now() - start]);
  }
  return [document.querySelector('#search output').textContent, times];
})()"""


def main():
    site, texts = sys.argv[1], sys.argv[2:]
    with chromium.Browser(timeout=300) as b:
        start = time.monotonic()
        b.load("file://" + os.path.abspath(os.path.join(site, "index.html")))
        loaded = time.monotonic() - start
        while not b.js("(self.tomelensSearch || []).every(g => g.lower !== undefined)"):
            time.sleep(0.05)
        ready = time.monotonic() - start
        size = b.js("(self.tomelensSearch || []).reduce((n, g) => n + g.text.length, 0)")
        print("index of %.1f million characters: loaded in %.1f s, ready to search in %.1f s"
              % (size / 1e6, loaded, ready))
        for text in texts:
            found, times = b.js(MEASURE % (RUNS, json.dumps(text)))
            searched = sorted(t[0] for t in times)
            shown = sorted(t[1] for t in times)
            print("%-20s %-42s search %6.1f ms (slowest %6.1f), shown %6.1f ms (slowest %6.1f)"
                  % (json.dumps(text, ensure_ascii=False), found, searched[0], searched[-1], shown[0], shown[-1]))


if __name__ == "__main__":
    try:
        main()
    except chromium.Unavailable as e:
        sys.exit("headless Chromium cannot run here: %s" % e)
