// The address that follows the screen: #display=W&week=1987-10-19&adapter=ega names the display
// shown (its chooser letter) and its week (the Monday of the week shown, the day G takes);
// &file=AVG10.DAT&year=1983&kind=weekly the user file laid over the plots, by the answers its
// dialog was given (the name as typed, the year of its first value, daily or weekly); and
// data=own where the user's own files are shown. Opening such an address types the keys that
// reach that screen, each answering the screen it comes to (the title's key, the year's number,
// the help screen's key, the chooser's letter, G and the week, F2 and its answers, F1 and the
// letter where the user file lies under the listing), so nothing of the program is bypassed.
// A classic script, loaded before page.js; node's tests run it in a context.
"use strict";

(function (root) {
  const DISPLAYS = new Set(["W", "D", "L"]);
  const KINDS = { daily: "D", weekly: "W" };
  const LONGEST_NAME = 255;  // the longest answer the name question takes

  // The display named by an address's fragment, or null where it names none. Its user file's
  // fields are taken as they stand: userFileFault judges them.
  function readDisplayAddress(hash) {
    const fields = new URLSearchParams(String(hash).replace(/^#/, ""));
    const display = (fields.get("display") || "").toUpperCase();
    const week = fields.get("week") || "";
    if (!DISPLAYS.has(display) || !/^\d{4}-\d\d-\d\d$/.test(week)) return null;
    const name = fields.get("file");
    const file = name === null ? null : { name, year: fields.get("year") || "", kind: fields.get("kind") || "" };
    return { display, week, own: fields.get("data") === "own", file };
  }

  // A name in the address: percent-encoded but for the path's ":" and "/", which read better
  // as they are and mean nothing to the fragment's fields.
  const encodeName = (name) => encodeURIComponent(name).replace(/%3A/gi, ":").replace(/%2F/gi, "/");

  // The fragment that names a display: its letter, its week, the adapter, the user file
  // ({name, year, kind "D" or "W"}, as the program names it), own data.
  function displayAddress({ display, week, own, file }, adapter) {
    const kind = file && (file.kind === "D" ? "daily" : "weekly");
    return `#display=${display}&week=${week}&adapter=${adapter}` +
           (file ? `&file=${encodeName(file.name)}&year=${file.year}&kind=${kind}` : "") +
           (own ? "&data=own" : "");
  }

  // Why a link's user file cannot be laid over by typing its answers, or null where it can.
  // `typesWhole(text)`: whether every character of the text is one a key types.
  function userFileFault(file, typesWhole) {
    const chars = [...file.name];
    if (!chars.length) return "it has no name";
    if (chars.length > LONGEST_NAME) return `its name is longer than the ${LONGEST_NAME} characters the question takes`;
    if (!typesWhole(file.name)) return "its name holds a character that no key types";
    if (!/^\d{1,4}$/.test(file.year)) return `its year ${JSON.stringify(file.year)} is no year`;
    if (!Object.hasOwn(KINDS, file.kind.toLowerCase())) return `its kind ${JSON.stringify(file.kind)} is neither daily nor weekly`;
    return null;
  }

  // The way to a place typed a stage at a time: "screens" (the start screens up to the first
  // display), "week" (G to the week), "file" (F2 and its answers), "display" (F1 to the
  // listing, which takes no F2, where the user file lies under it). `problem`: a sentence on
  // why the screen reached lacks what the link names.
  function startTyping(place, typesWhole) {
    const typing = { place, stage: "screens", file: null, problem: null };
    if (place.file && place.own) {
      typing.problem = `This is a link to a screen of the user's own files, with their user file ${place.file.name} ` +
                       "laid over it; they are not loaded here, so the demo data is shown instead, without the user file.";
    } else if (place.own) {
      typing.problem = "This is a link to a screen of the user's own files, which are not loaded here: the demo data is shown instead.";
    } else if (place.file) {
      const fault = userFileFault(place.file, typesWhole);
      if (fault) typing.problem = `The link's user file cannot be typed (${fault}): the screen is shown without it.`;
      else typing.file = { ...place.file, kind: KINDS[place.file.kind.toLowerCase()] };
    }
    typing.via = typing.file && place.display === "L" ? "W" : place.display;  // the display chosen first
    return typing;
  }

  // The keys to type at a screen the program waits on, as [{key} or {text}], or null where the
  // screen is none of those on the way (the typing then stops). The year list's number is the
  // one of the week's year where the list has it, else the first.
  function keysAt(text, typing) {
    const { place, file } = typing;
    switch (typing.stage) {
      case "screens":
        if (/Which year\?/.test(text)) {
          const year = place.week.slice(0, 4);
          const rows = [...text.matchAll(/^ +(\d+) +(\d{4})$/gm)];
          const row = rows.filter((m) => m[2] === year).pop() || rows[0];
          return row ? [{ text: row[1] }, { key: "Enter" }] : null;
        }
        if (/Hit W, D or L/.test(text)) return [{ text: typing.via.toLowerCase() }];
        if (/can be displayed in three different ways/.test(text) || /Hit any key to continue/.test(text)) {
          return [{ text: " " }];
        }
        return null;
      case "file":
        // Rows 21 to 23 keep the answers before the question waited on: the later questions first.
        if (/ not found\. {2}Want to try again \(Y\/N\)\?$/m.test(text)) {
          typing.problem = `The link's user file ${file.name} was not found: the screen is shown without it.`;
          return [{ text: "n" }];
        }
        if (/^Year isn't included in data set\./m.test(text)) {
          typing.problem = `The link's user file is aligned to ${file.year}, a year the data does not hold: the screen is shown without it.`;
          return [{ text: " " }];
        }
        if (/^if different from data files\):$/m.test(text)) return [{ text: file.name }, { key: "Enter" }];
        if (/^Is userfile Daily \(D\) or Weekly \(W\) data\?$/m.test(text)) return [{ text: file.kind.toLowerCase() }];
        if (/^Enter year of data alignment \(88, 89, etc\.\):$/m.test(text)) return [{ text: file.year }, { key: "Enter" }];
        return null;
      case "display":
        return /Hit W, D or L/.test(text) ? [{ text: place.display.toLowerCase() }] : null;
      default:
        return null;  // G's keys are all typed: a wait before the display is drawn is not on the way
    }
  }

  // The keys to type once a display is drawn on the way, or null where the place is reached.
  function keysOnDisplay(typing, display) {
    switch (typing.stage) {
      case "screens":
        if (display !== typing.via) return null;
        typing.stage = "week";
        return [{ text: "g" }, { text: typing.place.week }, { key: "Enter" }];
      case "week":
        if (!typing.file) return null;
        typing.stage = "file";
        return [{ key: "F2" }];
      case "file":
        if (typing.via === typing.place.display) return null;
        typing.stage = "display";
        return [{ key: "F1" }];
      default:
        return null;
    }
  }

  root.VelmoranceLinks = { readDisplayAddress, displayAddress, userFileFault, startTyping, keysAt, keysOnDisplay };
})(typeof window !== "undefined" ? window : globalThis);
