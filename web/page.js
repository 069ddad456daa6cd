// The page around the program: its layout on each kind of screen, the keys (physical,
// on-screen, typed and composed, taps and swipes), the link's key script, the user's own files,
// the PNG downloads, what a screen reader hears, the loading of the program and its failures,
// the offline copy, and the queue of events that the program's key wait awaits
// (backends/web/web_backend.cpp takes them).
"use strict";

(() => {
  // Event kinds, as web_backend.cpp reads them.
  const EVENT = { KEY: 1, TEXT: 2, SCRIPT: 3, RESIZE: 4, RESTART: 5, WHEEL: 6 };
  const DEMO_FOLDER = "/demo";
  const OWN_FOLDER = "/own";
  const MESSAGE_MS = 6000;          // a message fades after this; a failure stays until the next action
  const LOAD_PATIENCE_MS = 20000;   // a load not finished by then says so
  const REPEAT_DELAY_MS = 500;      // a held on-screen key repeats as a held key does
  const REPEAT_EVERY_MS = 33;
  const SHOWN_PNG = { width: 1280, height: 960 };
  const PACE_MS = 250;              // what follows the redraws (the address, the summary heard) is written at most this often

  const $ = (id) => document.getElementById(id);
  const body = document.body;
  const canvas = $("screen");
  // The screen scaled on the GPU where the browser can (gl_screen.js), else by the program.
  const glScreen = window.VelmoranceGlScreen.create(canvas);
  const context = glScreen ? null : canvas.getContext("2d", { alpha: false });
  const stage = $("stage");
  const toolbar = $("toolbar");
  const statusLine = $("status");
  const screenText = $("screen-text");
  const announcer = $("announce");
  const restartButton = $("restart");
  const reading = self.velmoranceScreenText;
  const touch = window.matchMedia("(pointer: coarse)").matches;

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
  let frame = null;          // the screen's own pixels of the last present, rewritten by the next: {width, height, indices, graphics}
  let lastText = "";          // the screen's text, each line's trailing blanks taken off
  let lastRawText = null;     // the same as the program gave it
  let lastSummary = "";
  let keysSoFar = "";
  let folder = DEMO_FOLDER;
  let running = false;
  let ended = null;          // the exit status of the run that ended
  let skipTitle = false;     // a new run in the user's own folder starts at the year list
  let wake = null;           // set while the program awaits an event and none is queued
  let idleWaiters = [];
  let recording = null;      // for the tests: the frames at each key taken, and at the end
  let firstShown = null;     // ms from the start of the page's load to the first screen shown

  const velmorance = {
    events: [],
    adapter: address.adapter,
    setUp(names, rgba) {
      namedKeys = new Set(names);
      palette = rgba;
      if (glScreen) glScreen.setPalette(rgba);
    },
    scalesItself: () => glScreen !== null,
    nextEvent() {
      if (!this.events.length) typeTowardsLink();
      if (this.events.length) return Promise.resolve();
      const waiters = idleWaiters;
      idleWaiters = [];
      waiters.forEach((resolve) => resolve());
      return new Promise((resolve) => { wake = resolve; });
    },
    canvasSize() {
      return { width: canvas.width, height: canvas.height };
    },
    show(rgba, width, height, shown, indices, nativeWidth, nativeHeight, text, graphics) {
      if (firstShown === null) firstShown = performance.now();
      if (glScreen) {
        glScreen.draw(shown, nativeWidth, nativeHeight);
      } else if (canvas.width === width && canvas.height === height) {
        context.putImageData(new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length), width, height), 0, 0);
      }
      // One buffer kept from present to present: a copy is made only where a frame is kept.
      if (!frame || frame.indices.length !== indices.length) {
        frame = { width: nativeWidth, height: nativeHeight, indices: new Uint8Array(indices.length), graphics: false };
      }
      frame.width = nativeWidth;
      frame.height = nativeHeight;
      frame.indices.set(indices);
      frame.graphics = graphics !== 0;
      if (text === lastRawText) return;
      lastRawText = text;
      const trimmed = text.split("\n").map((line) => line.replace(/\s+$/, "")).join("\n").replace(/\n+$/, "");
      if (trimmed !== lastText) {
        lastText = trimmed;
        fillScreenText();
        announce(reading.summarize(trimmed, frame.graphics));
      }
    },
    keyTaken(script) {
      keysSoFar += script;
      if (recording) recording.push(keptFrame());
    },
    runStarted() {
      loading.done();
      shownPlace = null;
      if (!ready) {
        ready = true;
        const waiting = waitingFiles;
        waitingFiles = null;
        if (waiting) queueMicrotask(() => loadOwnFiles(waiting));
      }
      running = true;
      ended = null;
      keysSoFar = "";
      restartButton.hidden = true;
      body.classList.remove("ended");
      if (recording) recording.length = 0;
      if (skipTitle) {
        skipTitle = false;
        push({ kind: EVENT.TEXT, text: " " });
      }
    },
    runEnded(status, failure) {
      running = false;
      ended = status;
      stopRepeat();
      if (recording) recording.push(keptFrame());
      restartButton.hidden = false;
      body.classList.add("ended");
      const again = touch ? "A tap on the screen, Enter or “Start again” starts it anew."
                          : "Enter or “Start again” starts it anew.";
      if (status === 0) say(`The program has ended. ${again}`);
      else fail(`The program has ended with status ${status}${failure ? ` (${failure})` : ""}. ${again}`);
    },
    message(text) {
      fail(text);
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

  // The status line: a message fades after a few seconds, a failure stays until the next
  // action. It lies in a slot of its own size, over the help line, so it never moves the screen.
  let fadeTimer = null;
  let failureShown = false;
  function note(text, failure) {
    clearTimeout(fadeTimer);
    statusLine.classList.remove("fading");
    statusLine.classList.toggle("failure", failure);
    statusLine.textContent = text;
    statusLine.title = text;
    statusLine.scrollTop = 0;
    showWhetherMore();
    failureShown = failure && text !== "";
    if (text && !failure) {
      fadeTimer = setTimeout(() => {
        statusLine.classList.add("fading");
        fadeTimer = setTimeout(() => note("", false), 700);
      }, MESSAGE_MS);
    }
  }
  const say = (text) => note(text, false);
  const fail = (text) => note(text, true);
  // Where a message scrolls in its slot, whether more of it lies below what is seen.
  function showWhetherMore() {
    const below = statusLine.scrollHeight - statusLine.scrollTop - statusLine.clientHeight;
    statusLine.classList.toggle("more", below > 1);
  }
  statusLine.addEventListener("scroll", showWhetherMore, { passive: true });
  // What counts as the next action: a key or a press anywhere on the page.
  for (const kind of ["keydown", "pointerdown"]) {
    document.addEventListener(kind, () => { if (failureShown && !loading.pending()) note("", false); }, true);
  }

  // A frame that stays as it is after the next present.
  const keptFrame = () => frame && { ...frame, indices: frame.indices.slice() };

  // The Text pane is written only while it is open (a hidden one is filled as it opens):
  // laying out 25 lines of text on every key would cost the redraw more than its picture.
  let screenTextStale = false;
  function fillScreenText() {
    screenTextStale = screenText.hidden;
    if (!screenTextStale && screenText.textContent !== lastText) screenText.textContent = lastText;
  }

  // What the page shows beside the screen that follows every redraw but need not keep up with
  // a held key (a move every 33 ms), where a write costs about as much as the redraw's picture:
  // the first change after a quiet spell is written at once, then at most one every PACE_MS, the
  // last one always. `write` says whether it wrote anything.
  function paced(write) {
    let due, pending = false, timer = null, last = -Infinity;
    function run() {
      clearTimeout(timer);
      timer = null;
      if (!pending) return;
      pending = false;
      if (write(due)) last = performance.now();
    }
    return {
      set(value) {
        due = value;
        pending = true;
        if (timer !== null) return;
        const wait = last + PACE_MS - performance.now();
        if (wait <= 0) run();
        else timer = setTimeout(run, wait);
      },
      flush: run,
      drop() {
        clearTimeout(timer);
        timer = null;
        pending = false;
      },
    };
  }

  // A screen reader hears a short summary of each new screen (of the one it settles on, while
  // the screens go by); the Text pane holds all of it.
  const announcing = paced((summary) => {
    announcer.textContent = summary;
    return true;
  });
  function announce(summary) {
    if (!summary || summary === lastSummary) return;
    lastSummary = summary;
    announcing.set(summary);
  }

  // The layout: the body's classes say what kind of screen the page is on; the screen's box is
  // the largest 4:3 box in the stage, its pixels the canvas's own.
  // Media queries, not innerWidth: a phone's layout viewport widens with content that overflows.
  const landscapeQuery = window.matchMedia("(orientation: landscape)");
  const compactQuery = window.matchMedia("(max-width: 719px), (max-height: 539px)");
  function layOut() {
    const vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    const landscape = landscapeQuery.matches;
    const compact = compactQuery.matches;
    const full = body.classList.contains("fullscreen");
    body.classList.toggle("landscape", landscape);
    body.classList.toggle("portrait", !landscape);
    body.classList.toggle("compact", compact);
    body.classList.toggle("wide", !compact);
    body.classList.toggle("touch", touch);
    $("turn").hidden = !(touch && !landscape) || full;
    if (landscape && body.classList.contains("keys")) {
      // The keys take what the screen leaves of the width at 92 % of the height.
      const rows = compact || full ? vh : vh - toolbar.offsetHeight;
      const left = Math.floor(vw - rows * 0.92 * 4 / 3);
      const width = compact ? Math.min(340, Math.max(150, left)) : Math.min(360, Math.max(240, left));
      body.style.setProperty("--keys-width", `${width}px`);
    }
    layKeys();
    if (toolbar.classList.contains("open")) placeMenu();
    const w = stage.clientWidth, h = stage.clientHeight;
    if (w <= 0 || h <= 0) return;
    // The box in device pixels (gl_screen.js), so that none is resampled.
    const box = window.VelmoranceGlScreen.fitBox(w, h, window.devicePixelRatio || 1);
    const boxW = box.cssW, boxH = box.cssH;
    canvas.style.width = `${boxW}px`;
    canvas.style.height = `${boxH}px`;
    stage.style.setProperty("--screen-left", `${(w - boxW) / 2}px`);
    stage.style.setProperty("--screen-top", `${(h - boxH) / 2}px`);
    stage.style.setProperty("--screen-width", `${boxW}px`);
    stage.style.setProperty("--screen-height", `${boxH}px`);
    // Where the screen leaves a margin beside it on a desktop, the help line stands there in
    // full rather than cut short in the toolbar.
    const margin = Math.floor((w - boxW) / 2);
    const aside = !compact && !touch && !full && margin >= 120;
    body.classList.toggle("help-aside", aside);
    if (aside) {
      body.style.setProperty("--aside-top", `${stage.getBoundingClientRect().top + 8}px`);
      body.style.setProperty("--aside-width", `${margin - 12}px`);
    }
    fitHelp();
    resizeCanvas(box.deviceW, box.deviceH);  // the browser's own count follows, where it differs
  }
  // The help line in the longest of its forms that its place holds uncut (the last, shortest,
  // where none fits); the Help page has every key.
  const helpLine = $("help");
  function fitHelp() {
    const forms = [...helpLine.querySelectorAll(touch ? ".touch-help .help-form" : ".keyboard-help .help-form")];
    const fits = () => helpLine.scrollHeight <= helpLine.clientHeight && helpLine.scrollWidth <= helpLine.clientWidth;
    let chosen = forms.findIndex((form) => {
      forms.forEach((f) => f.classList.toggle("chosen", f === form));
      return fits();
    });
    if (chosen < 0) chosen = forms.length - 1;
    forms.forEach((f, i) => f.classList.toggle("chosen", i === chosen));
  }
  // The on-screen keys at least KEY_PX each way: as many columns as the panel's width holds,
  // the rows shared out over its height (up to KEY_MAX_PX). Where the panel cannot hold every
  // key so, it shows one set at a time, the moves or the letters and digits (the text field
  // and Enter in both), with a key to switch; where not even a set fits, the rows shrink.
  const KEY_PX = 44, KEY_MAX_PX = 56, KEY_MIN_PX = 30;
  const keysPanel = $("touch-keys"), keySet = $("key-set");
  function layKeys() {
    if (!body.classList.contains("keys")) return;
    const style = getComputedStyle(keysPanel);
    const gap = parseFloat(style.rowGap) || 0;
    const width = keysPanel.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    const height = keysPanel.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom);
    if (width <= 0 || height <= 0) return;
    const columns = Math.max(1, Math.floor((width + gap) / (KEY_PX + gap)));
    const keys = [...keysPanel.querySelectorAll("button[data-key]")];
    const inSet = (set) => keys.filter((k) => k.dataset.set !== set).length + 1;  // and the switch
    const wholeRows = [...keysPanel.children].filter((e) => !e.hidden && (e.id === "name-field" || e.classList.contains("wide"))).length;
    const rowsFor = (count) => Math.ceil(count / columns) + wholeRows;
    const rowsHeld = Math.floor((height + gap) / (KEY_PX + gap));
    const paged = rowsFor(keys.length) > rowsHeld && rowsFor(Math.max(inSet("typing"), inSet("moves"))) <= rowsHeld;
    const rows = paged ? rowsFor(Math.max(inSet("typing"), inSet("moves"))) : rowsFor(keys.length);
    const rowHeight = Math.floor((height + gap) / rows - gap);
    keysPanel.classList.toggle("paged", paged);
    keySet.hidden = !paged;
    body.style.setProperty("--key-columns", String(columns));
    body.style.setProperty("--key-height", `${Math.max(KEY_MIN_PX, Math.min(KEY_MAX_PX, rowHeight))}px`);
    fitPlaceholder();
  }
  // The text field's hint in the longest form its box shows whole.
  const HINTS = ["Type a name or a date", "Name or date", "Type here"];
  let hintMeasure = null;
  function fitPlaceholder() {
    const field = $("name-field");
    const style = getComputedStyle(field);
    const room = field.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    if (room <= 0) return;
    hintMeasure = hintMeasure || document.createElement("canvas").getContext("2d");
    hintMeasure.font = `${style.fontWeight} ${style.fontSize} ${style.fontFamily}`;
    field.placeholder = HINTS.find((hint) => hintMeasure.measureText(hint).width <= room) || HINTS[HINTS.length - 1];
  }
  function switchKeySet() {
    const typing = keysPanel.classList.toggle("typing");
    keySet.textContent = typing ? "←→ F1" : "123 ABC";
    keySet.setAttribute("aria-label", typing ? "Arrows and commands" : "Letters and digits");
  }
  keySet.tabIndex = -1;
  keySet.addEventListener("pointerdown", (e) => e.preventDefault());  // the focus stays on the screen
  keySet.addEventListener("click", switchKeySet);

  // The drawing buffer as many pixels as the browser gives the canvas's box on the device.
  function resizeCanvas(pixelsW, pixelsH) {
    if (pixelsW <= 0 || pixelsH <= 0 || (canvas.width === pixelsW && canvas.height === pixelsH)) return;
    canvas.width = pixelsW;
    canvas.height = pixelsH;
    if (glScreen) glScreen.redraw();
    else push({ kind: EVENT.RESIZE });
  }
  window.VelmoranceGlScreen.observeDevicePixels(canvas, resizeCanvas);
  body.classList.add("laid-out");
  new ResizeObserver(layOut).observe(stage);
  window.addEventListener("resize", layOut);
  landscapeQuery.addEventListener("change", layOut);
  compactQuery.addEventListener("change", layOut);
  document.fonts.ready.then(layOut);  // the help line's fit is measured in the page's fonts
  new ResizeObserver(fitHelp).observe(helpLine);  // its slot narrows where a button comes ("Demo data")
  layOut();

  // Keys. Buttons and the text field keep their own keys; Ctrl and Meta combinations are the
  // browser's (copy, reload, ...), as are F5, F11 and F12. AltGr, or Ctrl+Alt giving one
  // character (as AltGr arrives on some systems), types its character.
  function ownsKeys(target) {
    return target instanceof Element && target.closest("input, textarea, select, button, a, summary") !== null;
  }
  const isCharacter = (key) => [...key].length === 1;
  const isAltGr = (e) => (e.getModifierState && e.getModifierState("AltGraph")) || (e.ctrlKey && e.altKey);
  let printScreenDown = false;
  document.addEventListener("keydown", (e) => {
    if (e.key === "PrintScreen") {
      printScreenDown = true;
      e.preventDefault();
      savePicture("capture");
      return;
    }
    if (e.key === "Enter" && e.altKey && !e.ctrlKey) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      return;
    }
    if (e.key === "Escape" && toolbar.classList.contains("open")) {
      closeMenu();
      return;
    }
    if (ownsKeys(e.target)) return;
    if (isAltGr(e) && isCharacter(e.key) && !e.metaKey) {
      e.preventDefault();
      if (ended === null) push({ kind: EVENT.TEXT, text: e.key });
      return;
    }
    if (e.ctrlKey || e.metaKey) return;
    if (ended !== null) {
      if (e.key === "Enter") {
        e.preventDefault();
        startAgain();
      }
      return;
    }
    if (namedKeys.has(e.key) || isCharacter(e.key)) {
      e.preventDefault();
      push({ kind: EVENT.KEY, text: e.key, alt: e.altKey });
    }
  });
  // Some systems keep PrintScreen's key press and give the page only its release.
  document.addEventListener("keyup", (e) => {
    if (e.key !== "PrintScreen") return;
    if (!printScreenDown) savePicture("capture");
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

  // A key from the on-screen keys or a tap: after the end of a run, Enter starts again.
  function pressKey(key) {
    if (ended !== null) {
      if (key === "Enter") startAgain();
      return;
    }
    push({ kind: EVENT.KEY, text: key });
  }

  // On-screen keys act without taking the focus from the screen; a held one repeats, a repeat
  // only while the program has taken the keys before it, so that nothing runs on after the
  // finger lifts.
  let repeatTimer = null;
  function stopRepeat() {
    clearTimeout(repeatTimer);
    clearInterval(repeatTimer);
    repeatTimer = null;
  }
  for (const button of document.querySelectorAll("#touch-keys button[data-key]")) {
    button.tabIndex = -1;
    button.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      if (e.button !== 0) return;
      stopRepeat();
      button.setPointerCapture(e.pointerId);
      pressKey(button.dataset.key);
      repeatTimer = setTimeout(() => {
        repeatTimer = setInterval(() => {
          if (ended === null && !velmorance.events.length) pressKey(button.dataset.key);
        }, REPEAT_EVERY_MS);
      }, REPEAT_DELAY_MS);
    });
    for (const kind of ["pointerup", "pointercancel", "lostpointercapture"]) button.addEventListener(kind, stopRepeat);
    button.addEventListener("contextmenu", (e) => e.preventDefault());
    // A click with no pointer behind it (a screen reader's, or a keyboard's on a focused key).
    button.addEventListener("click", (e) => { if (e.detail === 0) pressKey(button.dataset.key); });
  }

  // The screen itself: a tap is a key where the screen waits for any key, and after the end it
  // starts again; a horizontal swipe on a plot moves a week (the page's content follows the
  // finger: a swipe to the left shows the week after).
  const SWIPE_PX = 40, TAP_PX = 12;
  let stroke = null;
  canvas.addEventListener("pointerdown", (e) => {
    stroke = { x: e.clientX, y: e.clientY, id: e.pointerId };
  });
  canvas.addEventListener("pointercancel", () => { stroke = null; });
  // A finger's move over the screen or a key is the page's alone. Left to the browser, a swipe
  // would be a scroll gesture that `touch-action: none` keeps from scrolling but not from ending
  // in a fling, and the tap that stops a fling is no click: the next tap on Menu did nothing.
  for (const surface of [canvas, ...document.querySelectorAll("#touch-keys button")]) {
    surface.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });
  }
  canvas.addEventListener("pointerup", (e) => {
    if (!stroke || stroke.id !== e.pointerId) return;
    const dx = e.clientX - stroke.x, dy = e.clientY - stroke.y;
    stroke = null;
    if (Math.abs(dx) <= TAP_PX && Math.abs(dy) <= TAP_PX) {
      if (ended !== null) startAgain();
      else if (reading.waitsForAnyKey(lastText)) pressKey(" ");
    } else if (Math.abs(dx) >= SWIPE_PX && Math.abs(dx) > 2 * Math.abs(dy) && ended === null && frame && frame.graphics
               && !reading.waitsForAnyKey(lastText)) {
      pressKey(dx < 0 ? "ArrowRight" : "ArrowLeft");
    }
  });

  // The text field brings up a phone's keyboard. What an input method commits goes to the
  // program once (not each step of its composition); Enter gives the focus back to the
  // screen, which closes the phone's keyboard.
  const nameField = $("name-field");
  const typeText = (text) => { if (text && ended === null) push({ kind: EVENT.TEXT, text }); };
  nameField.addEventListener("beforeinput", (e) => {
    if (e.isComposing || e.inputType === "insertCompositionText") return;  // the field's until committed
    switch (e.inputType) {
      case "insertText":
      case "insertReplacementText":
      case "insertFromPaste":
      case "insertFromDrop":
        typeText(e.data !== null ? e.data : (e.dataTransfer ? e.dataTransfer.getData("text/plain") : ""));
        break;
      case "deleteContentBackward":
        pressKey("Backspace");
        break;
      case "insertLineBreak":
      case "insertParagraph":
        enterFromField();
        break;
      default:
        return;
    }
    e.preventDefault();
  });
  nameField.addEventListener("compositionend", (e) => {
    typeText(e.data);
    // The committed text has been typed: the field empties once the browser is done with it.
    setTimeout(() => { nameField.value = ""; }, 0);
  });
  // A browser that gives no cancelable beforeinput: what the field holds outside a composition.
  nameField.addEventListener("input", (e) => {
    if (e.isComposing || e.inputType === "insertCompositionText") return;
    typeText(nameField.value);
    nameField.value = "";
  });
  function enterFromField() {
    pressKey("Enter");
    nameField.blur();
    canvas.focus();
  }
  nameField.addEventListener("keydown", (e) => {
    if (e.isComposing || e.keyCode === 229 || e.ctrlKey || e.metaKey || e.altKey) return;
    if (e.key === "Enter") {
      e.preventDefault();
      enterFromField();
    } else if (e.key === "Backspace" || e.key === "Escape") {
      e.preventDefault();
      pressKey(e.key);
    }
  });

  // Toolbar. On a small screen it is one Menu button that opens the others over the page.
  function placeMenu() {
    const r = $("menu").getBoundingClientRect();
    toolbar.style.setProperty("--menu-top", `${Math.round(r.bottom + 4)}px`);
    toolbar.style.setProperty("--menu-left", `${Math.round(Math.min(r.left, window.innerWidth - 180))}px`);
  }
  function closeMenu() {
    toolbar.classList.remove("open");
    $("menu").setAttribute("aria-expanded", "false");
  }
  $("menu").addEventListener("click", () => {
    const open = !toolbar.classList.contains("open");
    if (open) placeMenu();
    toolbar.classList.toggle("open", open);
    $("menu").setAttribute("aria-expanded", String(open));
    if (open) $("actions").querySelector("button:not([hidden]), a").focus();
  });
  document.addEventListener("pointerdown", (e) => {
    if (toolbar.classList.contains("open") && !toolbar.contains(e.target)) closeMenu();
  });

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else document.documentElement.requestFullscreen().catch((e) => fail(`Full screen was refused: ${e.message}`));
  }
  document.addEventListener("fullscreenchange", () => {
    const full = document.fullscreenElement !== null;
    body.classList.toggle("fullscreen", full);
    $("leave-fullscreen").hidden = !(full && touch);
    layOut();
    canvas.focus();
  });
  $("leave-fullscreen").addEventListener("pointerdown", (e) => e.preventDefault());
  $("leave-fullscreen").addEventListener("click", toggleFullscreen);
  function toolbarButton(id, action) {
    $(id).addEventListener("click", () => {
      closeMenu();
      action();
      canvas.focus();  // no button keeps the keyboard: the next key is the program's
    });
  }
  toolbarButton("fullscreen", toggleFullscreen);
  toolbarButton("save-png", () => savePicture("capture"));
  toolbarButton("save-shown", () => savePicture("shown"));
  toolbarButton("copy-link", copyLink);
  toolbarButton("restart", startAgain);
  toolbarButton("open-folder", () => $("folder-input").click());
  toolbarButton("open-files", () => $("files-input").click());
  toolbarButton("show-text", () => {
    const shown = screenText.hidden;
    screenText.hidden = !shown;
    if (shown && screenTextStale) fillScreenText();
    body.classList.toggle("text", shown);
    $("show-text").setAttribute("aria-pressed", String(shown));
    layOut();
  });
  $("help-link").addEventListener("click", closeMenu);
  // A folder can be picked where the browser has a folder picker (a phone's file input gives
  // single files even where it accepts webkitdirectory).
  $("open-folder").hidden = !("showDirectoryPicker" in window || (!touch && "webkitdirectory" in HTMLInputElement.prototype));
  // The on-screen keys: shown at the start on a touch screen, and at a press of "Keys".
  function showKeys(shown) {
    body.classList.toggle("keys", shown);
    $("show-keys").setAttribute("aria-pressed", String(shown));
    layOut();
  }
  toolbarButton("show-keys", () => showKeys(!body.classList.contains("keys")));
  if (touch) showKeys(true);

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

  // The screen at 4:3 as the window shows it, through the window's scaler in the program.
  function shownImage(f, width, height) {
    const M = window.Module;
    const source = M._malloc(f.indices.length);
    try {
      M.HEAPU8.set(f.indices, source);
      const at = M._velmorance_scale_picture(source, f.width, f.height, width, height);
      return new ImageData(new Uint8ClampedArray(M.HEAPU8.slice(at, at + width * height * 4).buffer), width, height);
    } finally {
      M._free(source);
    }
  }

  // A PNG off the main thread's idle time: OffscreenCanvas encodes at once.
  function encodePng(image) {
    const picture = new OffscreenCanvas(image.width, image.height);
    picture.getContext("2d").putImageData(image, 0, 0);
    return picture.convertToBlob({ type: "image/png" });
  }
  const framePng = (f) => encodePng(frameImage(f));

  // velmorance-2026-12-29-231500-52-week-1987-10-19.png: when, which display and which week,
  // so that names do not repeat across visits.
  function pictureName(form, when) {
    const pad = (n) => String(n).padStart(2, "0");
    const stamp = `${when.getFullYear()}-${pad(when.getMonth() + 1)}-${pad(when.getDate())}-` +
                  `${pad(when.getHours())}${pad(when.getMinutes())}${pad(when.getSeconds())}`;
    const what = [reading.displayShown(lastText), reading.weekShown(lastText)].filter(Boolean);
    return ["velmorance", stamp, ...what, form === "shown" ? "shown" : null].filter(Boolean).join("-") + ".png";
  }
  let lastPicture = { name: "", count: 1 };  // two pictures in one second get their own names
  async function savePicture(form) {
    const f = frame;
    if (!f || !palette) return;
    say("Saving…");
    const base = pictureName(form, new Date());
    lastPicture = base === lastPicture.name ? { name: base, count: lastPicture.count + 1 } : { name: base, count: 1 };
    const name = lastPicture.count > 1 ? base.replace(/\.png$/, `-${lastPicture.count}.png`) : base;
    try {
      const image = form === "shown" ? shownImage(f, SHOWN_PNG.width, SHOWN_PNG.height) : frameImage(f);
      const blob = await encodePng(image);
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      say(`Saved ${name}.`);
    } catch (e) {
      fail(`The picture could not be made: ${e.message}`);
    }
  }

  // Braces, letters and digits stay as they are; the rest is percent-encoded.
  function linkTo(script) {
    // Before any key, the page's own address (with its adapter where that is not the EGA).
    if (!script) return `${location.origin}${location.pathname}${address.adapter !== "ega" ? `#adapter=${address.adapter}` : ""}`;
    const encoded = [...script].map((c) => (/[A-Za-z0-9{}_.~!*'()-]/.test(c) ? c : encodeURIComponent(c))).join("");
    const adapter = address.adapter !== "ega" ? `adapter=${address.adapter}&` : "";
    return `${location.origin}${location.pathname}#${adapter}keys=${encoded}`;
  }

  // The address that follows the display screen shown (links.js): kept current on every
  // display, a new entry where the display changes (so Back returns to the one before); a
  // display link opened types the keys that reach its screen. Prompts and notices leave it.
  const links = window.VelmoranceLinks;
  const linkPlace = address.keys ? null : links.readDisplayAddress(location.hash);
  let typing = null;      // the way to linkPlace, once the program runs (links.startTyping)
  let shownPlace = null;  // the display shown: {display, week, own, file}
  function typeKeys(keys) {
    for (const k of keys) push(k.key ? { kind: EVENT.KEY, text: k.key } : { kind: EVENT.TEXT, text: k.text });
  }
  // Whether the program takes every character of the text as typed (a character no key types
  // would be dropped from a link's answer).
  function typesWhole(text) {
    return withProgramText(text, (at, length) => window.Module._velmorance_types_whole(at, length) === 1);
  }
  // Calls `use(at, length)` with the text in the program's memory as NUL-ended UTF-8, freed after.
  function withProgramText(text, use) {
    const M = window.Module;
    const bytes = new TextEncoder().encode(text);
    const at = M._malloc(bytes.length + 1);
    try {
      M.HEAPU8.set(bytes, at);
      M.HEAPU8[at + bytes.length] = 0;
      return use(at, bytes.length);
    } finally {
      M._free(at);
    }
  }
  // An address with a display's fields that names no screen is said so, over the title.
  let addressFault = !address.keys && !linkPlace && /(?:^|&)(?:display|week)=/.test(location.hash.replace(/^#/, ""))
    ? "The address names no screen (a display W, D or L and a week as YYYY-MM-DD): the program starts at its title."
    : null;
  let linkStarted = false;
  function typeTowardsLink() {
    if (addressFault && running) {
      fail(addressFault);
      addressFault = null;
    }
    if (!linkPlace || !running) return;
    if (!linkStarted) {
      linkStarted = true;
      typing = links.startTyping(linkPlace, typesWhole);
      if (typing.problem) fail(typing.problem);  // own files, or a user file that cannot be typed
      typing.problem = null;
    }
    if (!typing) return;
    const keys = links.keysAt(lastText, typing);
    if (keys) typeKeys(keys);
    else stopTyping();  // a screen not on the way: the rest is the user's
  }
  // A display drawn on the link's way is the one shown once the typing stops short of the
  // link's place (a week the data lacks: the program's notice puts that display back).
  let passedPlace = null;
  function stopTyping() {
    typing = null;
    if (passedPlace && !shownPlace) followDisplay(passedPlace);
    passedPlace = null;
  }
  velmorance.displayShown = (display, monday, file) => {
    if (typing) {
      const keys = links.keysOnDisplay(typing, display);
      if (keys) {
        passedPlace = { display, week: monday, own: folder === OWN_FOLDER, file };
        typeKeys(keys);
        return;
      }
      if (typing.problem) fail(typing.problem);
      typing = null;
      passedPlace = null;
    }
    followDisplay({ display, week: monday, own: folder === OWN_FOLDER, file });
  };
  function followDisplay(place) {
    const { display, week: monday } = place;
    const hash = links.displayAddress(place, address.adapter);
    if (shownPlace && shownPlace.display !== display) {
      addressing.flush();
      if (hash !== location.hash) history.pushState(null, "", hash);
    } else {
      addressing.set(hash);
      // Only the weeks moved through are paced; any other change is written at once.
      if (!shownPlace || links.displayAddress({ ...shownPlace, week: monday }, address.adapter) !== hash) addressing.flush();
    }
    shownPlace = place;
  }
  // The weeks moved through are paced (a write of the address costs a redraw more than its
  // picture); anything that reads the address, or leaves the page, takes the last one first.
  const addressing = paced((hash) => {
    if (hash === location.hash) return false;
    history.replaceState(null, "", hash);
    return true;
  });
  document.addEventListener("visibilitychange", () => { if (document.hidden) addressing.flush(); });
  // A key the browser keeps (F5, Ctrl+R, Alt+Left, Ctrl+L ...) may reload, go back or show the
  // address: it finds the address current.
  document.addEventListener("keydown", (e) => {
    if (e.key === "F5" || e.ctrlKey || e.metaKey || e.altKey) addressing.flush();
  }, true);
  // A new address typed or pasted, or Back and Forward: that screen, typed from the start.
  for (const kind of ["hashchange", "popstate"]) window.addEventListener(kind, () => {
    addressing.drop();
    location.reload();
  });

  async function copyLink() {
    addressing.flush();
    const link = shownPlace ? location.href : linkTo(keysSoFar);
    const note = folder !== DEMO_FOLDER ? " (it types its keys on the demo data: your own files are not in it)" : "";
    try {
      await navigator.clipboard.writeText(link);
      say(`Link copied${note}: ${link}`);
    } catch (e) {
      say(`Link${note}, to copy from here: ${link}`);
    }
  }

  // The user's own files (own_files.js): copied into the in-memory file system and sorted by the
  // program there (files given while the page loads wait for it); a set with a year file becomes
  // a new run in them, one without leaves the run shown as it is (and the files of a run before).
  const ownFiles = window.VelmoranceOwnFiles;
  const NEW_OWN_FOLDER = "/own-new";
  let ready = false;           // the program has started its first run
  let waitingFiles = null;     // files given before that
  function emptyFolder(FS, path) {
    if (!FS.analyzePath(path).exists) return;
    for (const name of FS.readdir(path)) {
      if (name !== "." && name !== "..") FS.unlink(`${path}/${name}`);
    }
    FS.rmdir(path);
  }
  function sortOwnFiles(path) {
    return withProgramText(path, (at) => {
      const heap = window.Module.HEAPU8;
      const lines = window.Module._velmorance_sort_own_files(at);
      return new TextDecoder().decode(heap.subarray(lines, heap.indexOf(0, lines)));
    });
  }
  async function loadOwnFiles(given) {
    if (!ready) {
      waitingFiles = given;
      say("The files wait until the page has loaded.");
      return;
    }
    const { chosen, left } = ownFiles.chooseFiles(given.files);
    if (!chosen.length) {
      const why = left.length ? `None of those files can be read here: ${left.map((f) => `${f.name} (${f.why})`).join("; ")}.`
                              : "No files were given.";
      showDemoButton(true);
      fail(`${why} Choose year files with “Open files” or “Open folder”, or “Demo data” for the bundled set.`);
      return;
    }
    const FS = Module.FS;
    emptyFolder(FS, NEW_OWN_FOLDER);
    FS.mkdir(NEW_OWN_FOLDER);
    for (const f of chosen) FS.writeFile(`${NEW_OWN_FOLDER}/${f.file.name}`, new Uint8Array(await f.file.arrayBuffer()));
    const { text, warns, report } = ownFiles.describe(sortOwnFiles(NEW_OWN_FOLDER), left, given.from);
    canvas.focus();
    if (!report.year.length) {
      // User files alone join the files shown, where F2 finds them; a name taken there is kept.
      const added = [], taken = [];
      for (const name of report.user) {
        const there = FS.readdir(folder).some((n) => n.toUpperCase() === name.toUpperCase());
        if (there) taken.push(name);
        else {
          FS.rename(`${NEW_OWN_FOLDER}/${name}`, `${folder}/${name}`);
          added.push(name);
        }
      }
      emptyFolder(FS, NEW_OWN_FOLDER);
      const notes = [];
      if (added.length) notes.push(`${added.join(", ")} added to the files shown: F2 lays ${added.length === 1 ? "it" : "them"} over a plot.`);
      if (taken.length) notes.push(`${taken.join(", ")} not added: a file of that name is there already.`);
      const passedOver = left.length + report.passed.length;
      if (added.length && !taken.length && !passedOver) say(notes.join(" "));
      else fail([text, ...notes].join(" "));
      return;
    }
    emptyFolder(FS, OWN_FOLDER);
    FS.rename(NEW_OWN_FOLDER, OWN_FOLDER);
    folder = OWN_FOLDER;
    skipTitle = true;
    showDemoButton(true);
    push({ kind: EVENT.RESTART, text: OWN_FOLDER });
    // Said before the run shows a year: a warning or a file passed over stays.
    if (warns || left.length || report.passed.length) fail(text);
    else say(text);
  }
  function showDemoButton(shown) {
    $("demo-data").hidden = !shown;
  }
  function backToDemo() {
    folder = DEMO_FOLDER;
    showDemoButton(false);
    say("The demo data again.");
    push({ kind: EVENT.RESTART, text: DEMO_FOLDER });
  }
  toolbarButton("demo-data", backToDemo);

  $("folder-input").addEventListener("change", (e) => {
    loadOwnFiles(ownFiles.pickedFolder(e.target.files));
    e.target.value = "";
  });
  $("files-input").addEventListener("change", (e) => {
    loadOwnFiles({ files: [...e.target.files].map((file) => ({ file, path: file.name })), from: "" });
    e.target.value = "";
  });
  document.addEventListener("dragover", (e) => e.preventDefault());
  document.addEventListener("drop", async (e) => {
    e.preventDefault();
    loadOwnFiles(await ownFiles.droppedFiles(e.dataTransfer));
  });

  // Loading: the program's three files, each fetched by the page so that a missing or broken
  // one is named; a load that takes longer than LOAD_PATIENCE_MS says which files it awaits.
  const loading = (() => {
    const awaited = new Set(["velmorance.js", "velmorance.wasm", "velmorance.data"]);
    let finished = false;
    let failed = false;
    let patience = null;  // cleared once loaded, so that the idle page has no timer left to wake it
    const incomplete = (name, why) => {
      failed = true;
      fail(`The page cannot start: ${name} ${why}; the site is incomplete or unreachable. Reload to try again.`);
    };
    // The response of one file, or a failure naming it.
    async function fetchFile(name) {
      let response;
      try {
        response = await fetch(name);
      } catch (e) {
        incomplete(name, "could not be loaded (no connection)");
        throw e;
      }
      if (!response.ok) {
        incomplete(name, `could not be loaded (${response.status} ${response.statusText || "from the server"})`);
        throw new Error(`${name}: ${response.status}`);
      }
      return response;
    }
    function start() {
      if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
        failed = true;
        fail("This browser cannot run the program: it has no WebAssembly (or it is turned off). " +
             "A current browser runs it.");
        return;
      }
      patience = setTimeout(() => {
        if (finished || failed) return;
        fail(`The page has not finished loading after ${LOAD_PATIENCE_MS / 1000} seconds: it still awaits ` +
             `${[...awaited].join(", ")}. The connection may be slow; it goes on trying.`);
      }, LOAD_PATIENCE_MS);
      const wasm = fetchFile("velmorance.wasm");
      const data = fetchFile("velmorance.data").then((r) => r.arrayBuffer());
      wasm.catch(() => {});
      window.Module.getPreloadedPackage = () => preloaded;
      window.Module.instantiateWasm = (imports, receive) => {
        wasm.then((response) => WebAssembly.instantiateStreaming(response, imports))
          .then((result) => {
            awaited.delete("velmorance.wasm");
            receive(result.instance, result.module);
          }, (e) => {
            if (!failed) incomplete("velmorance.wasm", `is not a program this browser can run (${e.message})`);
          });
        return {};
      };
      let preloaded = null;
      data.then((buffer) => {
        preloaded = buffer;
        awaited.delete("velmorance.data");
        const script = document.createElement("script");
        script.src = "velmorance.js";
        script.onload = () => awaited.delete("velmorance.js");
        script.onerror = () => incomplete("velmorance.js", "could not be loaded");
        document.body.appendChild(script);
      }, () => {});
    }
    return {
      start,
      done() {
        if (finished) return;
        finished = true;
        clearTimeout(patience);
        if (statusLine.dataset.loading !== undefined) {
          delete statusLine.dataset.loading;
          say("");
        }
      },
      pending: () => !finished,
    };
  })();

  // The offline copy: the service worker keeps the site; a new version is fetched on a visit
  // and used on the next, which the status line says.
  function keepOffline() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    const ready = () => say("A new version of the page is ready: it is used the next time the page is opened.");
    navigator.serviceWorker.register("sw.js").then((registration) => {
      if (registration.waiting && navigator.serviceWorker.controller) ready();
      registration.addEventListener("updatefound", () => {
        const worker = registration.installing;
        if (!worker) return;
        worker.addEventListener("statechange", () => {
          if (worker.state === "installed" && navigator.serviceWorker.controller) ready();
        });
      });
    }, (e) => console.warn(`The page works online only here: ${e.message}`));
  }

  function base64(bytes) {
    let text = "";
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }

  // What the page's tests read: the screen's own pixels, the text, the keys so far, and
  // whether the program waits with nothing queued.
  window.velmoranceTest = {
    idle() {
      if (wake !== null && !velmorance.events.length) return Promise.resolve();
      return new Promise((resolve) => idleWaiters.push(resolve));
    },
    // Pixels travel as base64: a protocol's JSON of a million numbers takes seconds.
    frame() {
      return frame && { width: frame.width, height: frame.height, rgba: base64(frameImage(frame).data) };
    },
    shown: () => frame !== null,
    // The canvas's drawing buffer, in base64, and whether the GPU scales it.
    canvasPixels() {
      const shot = glScreen ? glScreen.read() : context.getImageData(0, 0, canvas.width, canvas.height);
      return shot && { width: shot.width, height: shot.height, base64: base64(shot.data || shot.rgba) };
    },
    scaledOnGpu: () => glScreen !== null,
    framePng: () => framePng(frame),
    startRecording() { recording = []; },
    recorded() {
      return (recording || []).map((f) => ({ width: f.width, height: f.height, indices: base64(f.indices) }));
    },
    palette: () => Array.from(palette),
    text: () => lastText,
    summary: () => lastSummary,
    keysSoFar: () => keysSoFar,
    linkTo,
    // Whether the display link opened has been typed to its end (or stopped on the way).
    linkTyped: () => !linkPlace || (linkStarted && typing === null),
    pictureName,
    state: () => ({ running, ended, folder }),
    firstShown: () => firstShown,
    // The status line's fading, at once rather than after its few seconds.
    fadeNow() {
      if (!fadeTimer || failureShown) return;
      clearTimeout(fadeTimer);
      note("", false);
    },
  };

  window.Module = {
    velmorance,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail(`The program stopped (${what}). Reload the page to start again.`),
    preRun: [() => {
      if (address.keys) push({ kind: EVENT.SCRIPT, text: address.keys });
    }],
  };
  loading.start();
  keepOffline();
  window.addEventListener("load", () => canvas.focus());
  canvas.focus();
})();
