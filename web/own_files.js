// The user's own files: gathered from a picked folder, a drop or a pick of files (a folder with
// all its subfolders), given one name each in the page's folder, and the sentence that says
// what became of them once the program has sorted them (web/own_files.cpp): which became year
// files and user files, which were passed over and why, and which year files hold what a year
// file should not. A classic script, loaded before page.js; node's tests run it in a context.
"use strict";

(function (root) {
  const MAX_FILE_BYTES = 64 * 1024 * 1024;  // as the program's user file reader takes at most

  // The files of a dropped entry, a folder's with all its subfolders, each as {file, path}.
  function entryFiles(entry, path = "") {
    return new Promise((resolve) => {
      const here = path ? `${path}/${entry.name}` : entry.name;
      if (entry.isFile) {
        entry.file((file) => resolve([{ file, path: here }]), () => resolve([]));
        return;
      }
      const reader = entry.createReader();
      const all = [];
      const more = () => reader.readEntries(async (entries) => {
        if (!entries.length) {
          resolve(all);
          return;
        }
        for (const child of entries) all.push(...(await entryFiles(child, here)));
        more();
      }, () => resolve(all));
      more();
    });
  }

  // What a drop holds: its files, and the folder's name when one folder was dropped.
  async function droppedFiles(dataTransfer) {
    const entries = [...dataTransfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
    if (!entries.length) return { files: [...dataTransfer.files].map((file) => ({ file, path: file.name })), from: "" };
    const files = [];
    for (const entry of entries) files.push(...(await entryFiles(entry)));
    return { files, from: entries.length === 1 && entries[0].isDirectory ? entries[0].name : "" };
  }

  // What a folder input gives: every file under the folder, with its path from the folder's name.
  function pickedFolder(fileList) {
    const files = [...fileList].map((file) => ({ file, path: file.webkitRelativePath || file.name }));
    return { files, from: files.length ? files[0].path.split("/")[0] : "" };
  }

  // The files to copy, one a name (the program sees one folder), and those left out before the
  // program sees them: too large, or a second file of a name already taken (the one nearer the
  // top of the folder, then first in order, is kept).
  function chooseFiles(files) {
    const depth = (f) => f.path.split("/").length;
    const ordered = [...files].sort((a, b) => depth(a) - depth(b) || (a.path < b.path ? -1 : a.path > b.path ? 1 : 0));
    const taken = new Map();  // name in capitals -> its path
    const chosen = [], left = [];
    for (const f of ordered) {
      const name = f.file.name, key = name.toUpperCase();
      if (f.file.size > MAX_FILE_BYTES) {
        left.push({ name: f.path, why: "too large (over 64 MB)" });
      } else if (taken.has(key)) {
        left.push({ name: f.path, why: `the same name as ${taken.get(key)}, which was taken` });
      } else {
        taken.set(key, f.path);
        chosen.push(f);
      }
    }
    return { chosen, left };
  }

  // The program's report (own_files.h's lines) read back.
  function readReport(lines) {
    const report = { year: [], user: [], passed: [], findings: [] };
    for (const line of lines.split("\n")) {
      const m = /^(year|user|passed|finding) ([^\t]*)(?:\t(.*))?$/.exec(line);
      if (!m) continue;
      if (m[1] === "year" || m[1] === "user") report[m[1]].push(m[2]);
      else if (m[1] === "passed") report.passed.push({ name: m[2], why: m[3] || "" });
      else report.findings.push({ name: m[2], text: m[3] || "" });
    }
    return report;
  }

  const count = (n, one, many) => `${n} ${n === 1 ? one : many}`;
  // Names in a sentence, the first few of a long list.
  function nameList(names, most = 8) {
    const shown = names.slice(0, most).join(", ");
    return names.length > most ? `${shown} and ${names.length - most} more` : shown;
  }

  // The sentence for the status line: what became of the files, and the warnings; `left` are
  // those the page did not copy, `from` the folder's name (or "").
  function describe(lines, left, from) {
    const report = readReport(lines);
    const passed = [...left, ...report.passed];
    const parts = [];
    const taken = [];
    if (report.year.length) taken.push(`${count(report.year.length, "year file", "year files")} (${nameList(report.year)})`);
    if (report.user.length) taken.push(`${count(report.user.length, "user file", "user files")} (${nameList(report.user)})`);
    const source = from ? ` from ${from}` : "";
    if (report.year.length) {
      parts.push(`Loaded${source}: ${taken.join(" and ")}; they stay in this browser.`);
    } else {
      // Without a year file there is nothing to show: the run shown goes on.
      parts.push(report.user.length ? `No year files${source}, only ${taken[0]}; the screen stays as it was.`
                                     : `No year files${source}: the screen stays as it was.`);
    }
    if (passed.length) {
      const shown = passed.slice(0, 8).map((p) => `${p.name} (${p.why})`).join("; ");
      parts.push(`Passed over: ${shown}${passed.length > 8 ? `; and ${passed.length - 8} more` : ""}.`);
    }
    for (const f of report.findings) {
      parts.push(`Warning: ${f.name} does not hold what a year file holds (${f.text}); what it shows may be wrong.`);
    }
    return { text: parts.join(" "), warns: report.findings.length > 0, report };
  }

  root.VelmoranceOwnFiles = { droppedFiles, pickedFolder, chooseFiles, readReport, describe };
})(typeof window !== "undefined" ? window : globalThis);
