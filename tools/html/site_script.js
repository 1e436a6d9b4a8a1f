// The script of a site that tomelens-html wrote: the viewer's keys on every
// page, and the search of the site's index page. The pages work without it.
"use strict";

document.addEventListener("keydown", (event) => {
  const target = event.target;
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement) return;
  // As in the viewer: + (the keypad's too) shows the next entry, - the previous one.
  const rel = event.key === "+" ? "next" : event.key === "-" ? "prev" : null;
  if (rel) {
    const link = document.querySelector(`.steps a[rel="${rel}"]`);
    if (link) {
      event.preventDefault();
      location.href = link.href;
    }
    return;
  }
  if (event.key === "Escape") {
    for (const open of document.querySelectorAll(".menus details[open]")) {
      open.open = false;
      open.querySelector("summary").focus();
    }
  }
});

// A menu that opens closes the others, and a click elsewhere closes it.
document.addEventListener("toggle", (event) => {
  const menu = event.target;
  if (!(menu instanceof HTMLDetailsElement) || !menu.open || !menu.closest(".menus")) return;
  for (const other of document.querySelectorAll(".menus details[open]")) if (other !== menu) other.open = false;
}, true);
document.addEventListener("click", (event) => {
  if (event.target.closest && event.target.closest(".menus")) return;
  for (const open of document.querySelectorAll(".menus details[open]")) open.open = false;
});

// A page reached from the search marks what was looked for.
window.addEventListener("load", () => {
  const hash = decodeURIComponent(location.hash);
  if (hash.startsWith("#find=") && typeof window.find === "function") window.find(hash.slice(6), false);
});

// The search: every line of every guide the index page lists, found without
// regard to case, the first ones listed with links to their entries.
const kListed = 100;

function lowered(guide) {
  if (guide.lower === undefined) {
    const lower = guide.text.toLowerCase();
    // Found places must stand where they stand in the text itself.
    guide.lower = lower.length === guide.text.length ? lower : null;
  }
  return guide.lower;
}

// The page a place of the text belongs to: the last whose first line is at
// or before it.
function pageAt(guide, place) {
  const pages = guide.pages;
  let low = 0;
  let high = pages.length / 2 - 1;
  while (low < high) {
    const middle = (low + high + 1) >> 1;
    if (pages[2 * middle + 1] <= place) low = middle;
    else high = middle - 1;
  }
  return pages[2 * low];
}

function searchLines(guides, query) {
  const found = [];
  let count = 0;
  const folded = query.toLowerCase();
  for (const guide of guides) {
    const lower = lowered(guide);
    const text = lower === null ? guide.text : lower;
    const wanted = lower === null ? query : folded;
    let at = 0;
    for (;;) {
      const hit = text.indexOf(wanted, at);
      if (hit < 0) break;
      const start = text.lastIndexOf("\n", hit) + 1;
      let end = text.indexOf("\n", hit);
      if (end < 0) end = text.length;
      ++count;
      if (found.length < kListed) found.push({guide, start, end, hit});
      at = end + 1;
    }
  }
  return {found, count};
}

function showFound(list, output, result, query) {
  const items = [];
  for (const place of result.found) {
    const guide = place.guide;
    const line = guide.text.slice(place.start, place.end);
    const from = place.hit - place.start;
    const item = document.createElement("li");
    const link = document.createElement("a");
    link.href = `${guide.folder}/${pageAt(guide, place.start)}.html#find=${encodeURIComponent(query)}`;
    const where = document.createElement("span");
    where.className = "where";
    where.textContent = `${guide.title}: `;
    const mark = document.createElement("mark");
    mark.textContent = line.slice(from, from + query.length);
    link.append(where, line.slice(0, from).trimStart(), mark, line.slice(from + query.length));
    item.append(link);
    items.push(item);
  }
  list.replaceChildren(...items);
  const lines = result.count === 1 ? "1 line" : `${result.count} lines`;
  output.textContent = result.count > result.found.length
    ? `${lines} found, the first ${result.found.length} listed` : `${lines} found`;
}

document.addEventListener("DOMContentLoaded", () => {
  const box = document.getElementById("search");
  if (!box) return;
  const input = box.querySelector("input");
  const output = box.querySelector("output");
  const list = box.querySelector("ol");
  const guides = self.tomelensSearch || [];
  box.hidden = false;
  const run = () => {
    const query = input.value;
    if (query === "") {
      list.replaceChildren();
      output.textContent = "";
      return;
    }
    showFound(list, output, searchLines(guides, query), query);
  };
  input.addEventListener("input", run);
  if (input.value !== "") run();
  // Folding the texts takes a moment on a large site: done before the first search.
  setTimeout(() => guides.forEach(lowered), 0);
});
