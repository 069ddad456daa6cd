// What the page reads from the text of the screen (the program's 25 rows, as the backend hands
// them over): whether the screen waits for any key, which display and week it shows, and the
// short summary that a screen reader hears of a new screen (the whole text stays in the Text
// pane). A classic script: the page loads it before page.js, node's tests run it in a context.
"use strict";

(function (root) {
  const rowsOf = (text) => text.split("\n").map((row) => row.replace(/\s+$/, ""));
  const squeeze = (row) => row.replace(/\s+/g, " ").trim();

  // The rows of the notices and fixed screens that any key dismisses.
  const ANY_KEY = /Hit any key|Hit anything/;
  function waitsForAnyKey(text) {
    return ANY_KEY.test(text);
  }

  // "the week BEFORE Monday, 10-26-87": the Monday that follows the week shown.
  const WEEK_LINE = /BEFORE Monday, (\d\d)-(\d\d)-(\d\d)/;
  const PLOT_FOOTER = /^(52-Week|60-Day) Plot of DJIA/;

  // The display shown: "listing", "52-week" or "60-day", or null on any other screen.
  function displayShown(text) {
    const rows = rowsOf(text);
    if (rows.some((row) => /^Opening, then hourly DJIA/.test(row)) && rows.some((row) => WEEK_LINE.test(row))) {
      return "listing";
    }
    const footer = rows.find((row) => PLOT_FOOTER.test(row));
    return footer ? `${PLOT_FOOTER.exec(footer)[1].toLowerCase()}` : null;
  }

  // The Monday of the week shown as YYYY-MM-DD (years 82-99 are 19xx, 00-49 20xx), or null.
  function weekShown(text) {
    const m = WEEK_LINE.exec(text);
    if (!m) return null;
    const yy = Number(m[3]);
    const after = new Date(Date.UTC(yy >= 50 ? 1900 + yy : 2000 + yy, Number(m[1]) - 1, Number(m[2])));
    after.setUTCDate(after.getUTCDate() - 7);
    return after.toISOString().slice(0, 10);
  }

  // The last block of rows with text on it, at most `limit` rows, joined into one line.
  function lastBlock(rows, end, limit) {
    const block = [];
    for (let i = end; i >= 0 && block.length < limit && rows[i] !== ""; --i) block.unshift(squeeze(rows[i]));
    return block.join(" ");
  }

  function lastRowWithText(rows) {
    let i = rows.length - 1;
    while (i >= 0 && rows[i] === "") --i;
    return i;
  }

  // The listing: its week line and the DJIA of the last hour of each day (the table's last row
  // under the day names before the volumes).
  function listingSummary(rows) {
    const week = squeeze(rows.find((row) => WEEK_LINE.test(row)));
    const head = rows.findIndex((row) => /^Opening, then hourly DJIA/.test(row));
    const volumes = rows.findIndex((row) => /^Hourly NYSE VOLUME/.test(row));
    const days = squeeze(rows[head + 1] || "").split(" ");
    const last = squeeze(rows[volumes - 1] || "").split(" ");
    if (head < 0 || volumes <= head + 2 || days.length !== last.length) return `Hourly listing. ${week}.`;
    const values = days.map((day, i) => `${day} ${last[i]}`).join(", ");
    return `Hourly listing. ${week}. DJIA at the last hour: ${values}.`;
  }

  // The summary of a screen: a notice or fixed screen's own lines up to its "Hit any key"; the
  // listing's week and last values; a plot's first footer line (where a slot's values are read
  // out too); otherwise the last lines, where the program's questions stand.
  function summarize(text, graphics) {
    const rows = rowsOf(text);
    const anyKey = rows.findIndex((row) => ANY_KEY.test(row));
    if (anyKey >= 0) {
      const block = lastBlock(rows, anyKey, 4);
      const first = rows.findIndex((row) => row !== "");
      return first < anyKey && !block.includes(squeeze(rows[first])) && /PROGRAM/.test(rows[first])
        ? `${squeeze(rows[first])}. ${block}` : block;
    }
    const display = displayShown(text);
    if (display === "listing") return listingSummary(rows);
    const footer = rows.find((row) => PLOT_FOOTER.test(row));
    if (footer) return squeeze(footer);
    const end = lastRowWithText(rows);
    if (end < 0) return "";
    // On a plot the rows above a question are its axis labels: the question alone. A question
    // of one row on the text screen comes with the block above it (the chooser's choices).
    if (graphics) return squeeze(rows[end]);
    const block = lastBlock(rows, end, 4);
    let above = end;
    while (above >= 0 && rows[above] !== "") --above;
    while (above >= 0 && rows[above] === "") --above;
    return block === squeeze(rows[end]) && above >= 0 ? `${lastBlock(rows, above, 3)} ${block}` : block;
  }

  root.velmoranceScreenText = { waitsForAnyKey, displayShown, weekShown, summarize };
})(typeof self !== "undefined" ? self : globalThis);
