// The address that follows the screen: #display=W&week=1987-10-19&adapter=ega names the display
// shown (its chooser letter) and its week (the Monday of the week shown, the day G takes), and
// data=own where the user's own files are shown. Opening such an address types the keys that
// reach that screen, each answering the screen it comes to (the title's key, the year's number,
// the help screen's key, the chooser's letter, then G and the week), so nothing of the program
// is bypassed. A classic script, loaded before page.js; node's tests run it in a context.
"use strict";

(function (root) {
  const DISPLAYS = new Set(["W", "D", "L"]);

  // The display named by an address's fragment, or null where it names none.
  function readDisplayAddress(hash) {
    const fields = new URLSearchParams(String(hash).replace(/^#/, ""));
    const display = (fields.get("display") || "").toUpperCase();
    const week = fields.get("week") || "";
    if (!DISPLAYS.has(display) || !/^\d{4}-\d\d-\d\d$/.test(week)) return null;
    return { display, week, own: fields.get("data") === "own" };
  }

  // The fragment that names a display: its letter, its week, the adapter, own data.
  function displayAddress({ display, week, own }, adapter) {
    return `#display=${display}&week=${week}&adapter=${adapter}${own ? "&data=own" : ""}`;
  }

  // The keys to type at a screen on the way to `place`, as [{key} or {text}], or null where the
  // screen is none of those on the way (the typing then stops). The year list's number is the
  // one of the week's year where the list has it, else the first.
  function keysAt(text, place) {
    if (/Which year\?/.test(text)) {
      const year = place.week.slice(0, 4);
      const rows = [...text.matchAll(/^ +(\d+) +(\d{4})$/gm)];
      const row = rows.filter((m) => m[2] === year).pop() || rows[0];
      return row ? [{ text: row[1] }, { key: "Enter" }] : null;
    }
    if (/Hit W, D or L/.test(text)) return [{ text: place.display.toLowerCase() }];
    if (/can be displayed in three different ways/.test(text) || /Hit any key to continue/.test(text)) {
      return [{ text: " " }];
    }
    return null;
  }

  // The keys of G to the week, once the display is shown.
  const goToWeek = (place) => [{ text: "g" }, { text: place.week }, { key: "Enter" }];

  root.VelmoranceLinks = { readDisplayAddress, displayAddress, keysAt, goToWeek };
})(typeof window !== "undefined" ? window : globalThis);
