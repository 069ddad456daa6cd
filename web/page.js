// The page around the program: the canvas's size, the keys (physical and on-screen), the link's
// key script, the user's own files, the PNG download, the text twin of the screen, and the
// queue of events that the program's key wait awaits (backends/web/web_backend.cpp takes them).
"use strict";

(() => {
  // Event kinds, as web_backend.cpp reads them.
  const EVENT = { KEY: 1, TEXT: 2, SCRIPT: 3, RESIZE: 4, RESTART: 5, WHEEL: 6 };
  const DEMO_FOLDER = "/demo";
  const OWN_FOLDER = "/own";
  const MAX_FILE_BYTES = 64 * 1024 * 1024;

  const $ = (id) => document.getElementById(id);
  const canvas = $("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const stage = $("stage");
  const statusLine = $("status");
  const screenText = $("screen-text");
  const restartButton = $("restart");

  // The address: #keys=SCRIPT, optionally after adapter=ega|cga|mono& ; the script is the rest
  // of the address, its braces raw or percent-encoded.
  function readAddress() {
    const hash = location.hash.replace(/^#/, "");
    const at = hash.indexOf("keys=");
    const head = at >= 0 ? hash.slice(0, at) : hash;
    const adapter = /(?:^|&)adapter=(ega|cga|mono)(?:&|$)/i.exec(head);
    let keys = at >= 0 ? hash.slice(at + 5) : "";
    try {
      keys = decodeURIComponent(keys);
    } catch (e) {
      // A raw % that starts no escape: the script as it stands.
    }
    return { adapter: adapter ? adapter[1].toLowerCase() : "ega", keys };
  }
  const address = readAddress();

  // The state the page keeps of the program.
  let namedKeys = new Set();
  let palette = null;        // 64 bytes: RGBA of the 16 colours
  let frame = null;          // the screen's own pixels of the last present, never changed after: {width, height, indices}
  let lastText = "";
  let keysSoFar = "";
  let folder = DEMO_FOLDER;
  let running = false;
  let ended = null;          // the exit status of the run that ended
  let skipTitle = false;     // a new run in the user's own folder starts at the year list
  let wake = null;           // set while the program awaits an event and none is queued
  let idleWaiters = [];
  let recording = null;      // for the tests: the frames at each key taken, and at the end
  let shots = 0;
  let firstShown = null;     // ms from the start of the page's load to the first screen shown

  const velmorance = {
    events: [],
    adapter: address.adapter,
    setUp(names, rgba) {
      namedKeys = new Set(names);
      palette = rgba;
    },
    nextEvent() {
      if (this.events.length) return Promise.resolve();
      const waiters = idleWaiters;
      idleWaiters = [];
      waiters.forEach((resolve) => resolve());
      return new Promise((resolve) => { wake = resolve; });
    },
    canvasSize() {
      return { width: canvas.width, height: canvas.height };
    },
    show(rgba, width, height, indices, nativeWidth, nativeHeight, text) {
      if (firstShown === null) firstShown = performance.now();
      if (canvas.width === width && canvas.height === height) {
        context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, height), 0, 0);
      }
      frame = { width: nativeWidth, height: nativeHeight, indices: indices.slice() };
      const trimmed = text.split("\n").map((line) => line.replace(/\s+$/, "")).join("\n").replace(/\n+$/, "");
      if (trimmed !== lastText) {
        lastText = trimmed;
        screenText.textContent = trimmed;
      }
    },
    keyTaken(script) {
      keysSoFar += script;
      if (recording) recording.push(frame);
    },
    runStarted() {
      if (statusLine.dataset.loading !== undefined) {
        delete statusLine.dataset.loading;
        say("");
      }
      running = true;
      ended = null;
      keysSoFar = "";
      restartButton.hidden = true;
      if (recording) recording.length = 0;
      if (skipTitle) {
        skipTitle = false;
        push({ kind: EVENT.TEXT, text: " " });
      }
    },
    runEnded(status, failure) {
      running = false;
      ended = status;
      if (recording) recording.push(frame);
      restartButton.hidden = false;
      const why = failure ? ` (${failure})` : "";
      say(status === 0 ? "The program has ended. Enter or “Start again” starts it anew."
                       : `The program has ended with status ${status}${why}. Enter or “Start again” starts it anew.`);
    },
    message(text) {
      say(text);
    },
  };

  function push(event) {
    velmorance.events.push(event);
    if (wake) {
      const resolve = wake;
      wake = null;
      resolve();
    }
  }

  function say(text) {
    statusLine.textContent = text;
  }

  // The canvas: the largest 4:3 box in the stage, its pixels the screen's own pixels.
  function layOut() {
    const w = stage.clientWidth, h = stage.clientHeight;
    if (w <= 0 || h <= 0) return;
    let boxW = w, boxH = Math.floor(w * 3 / 4);
    if (boxH > h) {
      boxH = h;
      boxW = Math.floor(h * 4 / 3);
    }
    const ratio = window.devicePixelRatio || 1;
    const pixelsW = Math.max(1, Math.round(boxW * ratio)), pixelsH = Math.max(1, Math.round(boxH * ratio));
    canvas.style.width = `${boxW}px`;
    canvas.style.height = `${boxH}px`;
    if (canvas.width !== pixelsW || canvas.height !== pixelsH) {
      canvas.width = pixelsW;
      canvas.height = pixelsH;
      push({ kind: EVENT.RESIZE });
    }
  }
  new ResizeObserver(layOut).observe(stage);
  window.addEventListener("resize", layOut);
  layOut();

  // Keys. Buttons and the text field keep their own keys; Ctrl and Meta combinations are the
  // browser's (copy, reload, ...), as are F5, F11 and F12.
  function ownsKeys(target) {
    return target instanceof Element && target.closest("input, textarea, select, button, a, summary") !== null;
  }
  let printScreenDown = false;
  document.addEventListener("keydown", (e) => {
    if (e.key === "PrintScreen") {
      printScreenDown = true;
      e.preventDefault();
      savePng();
      return;
    }
    if (e.key === "Enter" && e.altKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (ownsKeys(e.target) || e.ctrlKey || e.metaKey) return;
    if (ended !== null) {
      if (e.key === "Enter") {
        e.preventDefault();
        startAgain();
      }
      return;
    }
    if (namedKeys.has(e.key) || [...e.key].length === 1) {
      e.preventDefault();
      push({ kind: EVENT.KEY, text: e.key, alt: e.altKey });
    }
  });
  // Some systems keep PrintScreen's key press and give the page only its release.
  document.addEventListener("keyup", (e) => {
    if (e.key !== "PrintScreen") return;
    if (!printScreenDown) savePng();
    printScreenDown = false;
  });

  // The wheel over the screen: each notch a week (the program's backend makes it a Left or a
  // Right); a touchpad's small steps add up to a notch. Turned away from the user it goes back.
  const NOTCH = [100, 3, 1];  // a notch in pixels, lines, pages (WheelEvent.deltaMode)
  let wheelTurned = 0;
  canvas.addEventListener("wheel", (e) => {
    e.preventDefault();
    if (ended !== null) return;
    wheelTurned += (e.deltaX + e.deltaY) / (NOTCH[e.deltaMode] || 1);
    const notches = Math.trunc(wheelTurned);
    if (notches === 0) return;
    wheelTurned -= notches;
    push({ kind: EVENT.WHEEL, text: String(notches) });
  }, { passive: false });

  // On-screen keys: they act without taking the focus from the canvas.
  for (const button of document.querySelectorAll("#touch-keys button[data-key]")) {
    button.tabIndex = -1;
    button.addEventListener("pointerdown", (e) => e.preventDefault());
    button.addEventListener("click", () => {
      if (ended !== null) return;
      push({ kind: EVENT.KEY, text: button.dataset.key });
    });
  }
  // The text field brings up a phone's keyboard: what is typed goes to the program as it is typed.
  const nameField = $("name-field");
  nameField.addEventListener("input", () => {
    if (nameField.value && ended === null) push({ kind: EVENT.TEXT, text: nameField.value });
    nameField.value = "";
  });
  nameField.addEventListener("keydown", (e) => {
    if (ended !== null || e.ctrlKey || e.metaKey || e.altKey) return;
    if (e.key === "Enter" || e.key === "Backspace" || e.key === "Escape") {
      e.preventDefault();
      push({ kind: EVENT.KEY, text: e.key });
    }
  });

  // Toolbar.
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch((e) => say(`Full screen was refused: ${e.message}`));
  }
  document.addEventListener("fullscreenchange", () => {
    document.body.classList.toggle("fullscreen", document.fullscreenElement !== null);
    canvas.focus();
  });
  function toolbarButton(id, action) {
    $(id).addEventListener("click", () => {
      action();
      if (id !== "copy-link") canvas.focus();
    });
  }
  toolbarButton("fullscreen", toggleFullscreen);
  toolbarButton("save-png", () => savePng());
  toolbarButton("copy-link", copyLink);
  toolbarButton("restart", startAgain);
  toolbarButton("open-folder", () => $("folder-input").click());
  toolbarButton("open-files", () => $("files-input").click());
  toolbarButton("show-text", () => {
    const shown = screenText.classList.toggle("visually-hidden") === false;
    $("show-text").setAttribute("aria-pressed", String(shown));
  });
  // The on-screen keys: shown at the start on a touch screen, and at a press of "Keys".
  function showKeys(shown) {
    document.body.classList.toggle("keys", shown);
    $("show-keys").setAttribute("aria-pressed", String(shown));
    layOut();
  }
  toolbarButton("show-keys", () => showKeys(!document.body.classList.contains("keys")));
  if (window.matchMedia("(pointer: coarse)").matches) showKeys(true);

  function startAgain() {
    if (ended === null) return;
    say("");
    push({ kind: EVENT.RESTART, text: folder });
  }

  // The screen's own pixels as RGBA, through the palette.
  function frameImage(f) {
    const rgba = new Uint8ClampedArray(f.width * f.height * 4);
    for (let i = 0; i < f.indices.length; ++i) {
      const c = (f.indices[i] & 15) * 4;
      rgba[i * 4] = palette[c];
      rgba[i * 4 + 1] = palette[c + 1];
      rgba[i * 4 + 2] = palette[c + 2];
      rgba[i * 4 + 3] = 255;
    }
    return new ImageData(rgba, f.width, f.height);
  }

  function framePng(f) {
    const picture = document.createElement("canvas");
    picture.width = f.width;
    picture.height = f.height;
    picture.getContext("2d").putImageData(frameImage(f), 0, 0);
    return new Promise((resolve) => picture.toBlob(resolve, "image/png"));
  }

  async function savePng() {
    const f = frame;
    if (!f || !palette) return;
    const blob = await framePng(f);
    if (!blob) {
      say("The picture could not be made.");
      return;
    }
    const name = `velmorance-${String(++shots).padStart(3, "0")}.png`;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    say(`Saved ${name}.`);
  }

  // Braces, letters and digits stay as they are; the rest is percent-encoded.
  function linkTo(script) {
    const encoded = [...script].map((c) => (/[A-Za-z0-9{}_.~!*'()-]/.test(c) ? c : encodeURIComponent(c))).join("");
    const adapter = address.adapter !== "ega" ? `adapter=${address.adapter}&` : "";
    return `${location.origin}${location.pathname}#${adapter}keys=${encoded}`;
  }

  async function copyLink() {
    const link = linkTo(keysSoFar);
    const note = folder !== DEMO_FOLDER ? " (it types its keys on the demo data: your own files are not in it)" : "";
    try {
      await navigator.clipboard.writeText(link);
      say(`Link copied${note}: ${link}`);
    } catch (e) {
      say(`Link${note}, to copy from here: ${link}`);
    }
  }

  // The user's own files: into the in-memory file system, and a new run in them.
  async function loadOwnFiles(files, from) {
    const FS = Module.FS;
    const chosen = files.filter((f) => f.size <= MAX_FILE_BYTES && !f.name.includes("/"));
    if (!chosen.length) {
      say(files.length ? "None of those files can be read here (too large)." : "No files were given.");
      return;
    }
    if (!FS.analyzePath(OWN_FOLDER).exists) FS.mkdir(OWN_FOLDER);
    for (const name of FS.readdir(OWN_FOLDER)) {
      if (name !== "." && name !== "..") FS.unlink(`${OWN_FOLDER}/${name}`);
    }
    for (const file of chosen) {
      FS.writeFile(`${OWN_FOLDER}/${file.name}`, new Uint8Array(await file.arrayBuffer()));
    }
    folder = OWN_FOLDER;
    skipTitle = true;
    const skipped = files.length - chosen.length;
    say(`${chosen.length} file${chosen.length === 1 ? "" : "s"} ${from} loaded (they stay in this browser)` +
        (skipped ? `; ${skipped} too large to load.` : "."));
    push({ kind: EVENT.RESTART, text: OWN_FOLDER });
    canvas.focus();
  }

  // A folder picker gives every file under the folder: those directly in it are the data.
  $("folder-input").addEventListener("change", (e) => {
    const files = [...e.target.files].filter((f) => (f.webkitRelativePath || f.name).split("/").length <= 2);
    const top = e.target.files.length ? (e.target.files[0].webkitRelativePath || "").split("/")[0] : "";
    loadOwnFiles(files, top ? `from ${top}` : "");
    e.target.value = "";
  });
  $("files-input").addEventListener("change", (e) => {
    loadOwnFiles([...e.target.files], "");
    e.target.value = "";
  });

  // Dropped files, or the files directly in a dropped folder.
  function entryFiles(entry) {
    return new Promise((resolve) => {
      if (entry.isFile) {
        entry.file((f) => resolve([f]), () => resolve([]));
        return;
      }
      const reader = entry.createReader();
      const all = [];
      const more = () => reader.readEntries(async (entries) => {
        if (!entries.length) {
          resolve(all);
          return;
        }
        for (const child of entries) {
          if (child.isFile) all.push(...(await entryFiles(child)));
        }
        more();
      }, () => resolve(all));
      more();
    });
  }
  document.addEventListener("dragover", (e) => e.preventDefault());
  document.addEventListener("drop", async (e) => {
    e.preventDefault();
    const entries = [...e.dataTransfer.items].map((item) => item.webkitGetAsEntry && item.webkitGetAsEntry()).filter(Boolean);
    let files = [];
    if (entries.length) {
      for (const entry of entries) files.push(...(await entryFiles(entry)));
    } else {
      files = [...e.dataTransfer.files];
    }
    loadOwnFiles(files, entries.length === 1 && entries[0].isDirectory ? `from ${entries[0].name}` : "");
  });

  // What the page's tests read: the screen's own pixels, the text, the keys so far, and
  // whether the program waits with nothing queued.
  window.velmoranceTest = {
    idle() {
      if (wake !== null && !velmorance.events.length) return Promise.resolve();
      return new Promise((resolve) => idleWaiters.push(resolve));
    },
    frame() {
      return frame && { width: frame.width, height: frame.height, rgba: Array.from(frameImage(frame).data) };
    },
    framePng: () => framePng(frame),
    startRecording() { recording = []; },
    recorded() {
      return (recording || []).map((f) => ({ width: f.width, height: f.height, indices: Array.from(f.indices) }));
    },
    palette: () => Array.from(palette),
    text: () => lastText,
    keysSoFar: () => keysSoFar,
    linkTo,
    state: () => ({ running, ended, folder }),
    firstShown: () => firstShown,
  };

  window.Module = {
    velmorance,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => say(`The program stopped (${what}). Reload the page to start again.`),
    preRun: [() => {
      if (address.keys) push({ kind: EVENT.SCRIPT, text: address.keys });
    }],
  };
  window.addEventListener("load", () => canvas.focus());
  canvas.focus();
})();
