// The screen on the GPU: the canvas's drawing buffer at the device's own pixels, the screen's
// palette indices as a texture, scaled by one fragment shader with the window's smoothing
// (backends/window_scale.*): enlarged by whole factors with nearest neighbour, then filtered
// linearly to the canvas's exact size, each output pixel from the same two taps per axis and
// the same weights in 256ths. Where the browser has no WebGL 2, create() gives null and the
// program's own scaler fills a 2D canvas instead.
//
// Also the canvas's box: chosen in device pixels, so that every pixel of the drawing buffer is
// one pixel of the screen at any zoom. A classic script, loaded before page.js.
"use strict";

(function (root) {
  const VERTEX = `#version 300 es
    void main() {
      // One triangle that covers the viewport.
      vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
      gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    }`;

  const FRAGMENT = `#version 300 es
    precision highp float;
    precision highp int;
    precision highp usampler2D;
    uniform usampler2D screen;   // the screen's palette indices, one byte a pixel
    uniform vec3 palette[16];
    uniform ivec2 image;         // the screen's size
    uniform ivec2 dest;          // the drawing buffer's size
    out vec4 colour;

    // The two source pixels an output pixel blends along one axis and the second's weight, as
    // the window's scaler takes them: output i samples the enlarged line at
    // (i + 0.5) * enlarged / dest - 0.5, clamped to its ends.
    ivec3 taps(int i, int size, int out_size) {
      int factor = max(1, (out_size + size - 1) / size);
      int enlarged = size * factor;
      float u = max(0.0, (float(i) + 0.5) * float(enlarged) / float(out_size) - 0.5);
      int u0 = min(int(u), enlarged - 1);
      int u1 = min(u0 + 1, enlarged - 1);
      int a = u0 / factor, b = u1 / factor;
      int weight = int(floor((u - float(u0)) * 256.0 + 0.5));
      if (a == b || weight <= 0) return ivec3(a, a, 0);
      if (weight >= 256) return ivec3(b, b, 0);
      return ivec3(a, b, weight);
    }

    vec3 at(int x, int y) { return palette[texelFetch(screen, ivec2(x, y), 0).r & 15u]; }

    void main() {
      ivec2 pixel = ivec2(gl_FragCoord.xy);
      ivec3 tx = taps(pixel.x, image.x, dest.x);
      ivec3 ty = taps(dest.y - 1 - pixel.y, image.y, dest.y);  // the screen's rows run downwards
      float wx = float(tx.z) / 256.0, wy = float(ty.z) / 256.0;
      vec3 top = mix(at(tx.x, ty.x), at(tx.y, ty.x), wx);
      vec3 bottom = mix(at(tx.x, ty.y), at(tx.y, ty.y), wx);
      colour = vec4(mix(top, bottom, wy), 1.0);
    }`;

  function compile(gl, kind, source) {
    const shader = gl.createShader(kind);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
    return shader;
  }

  // The screen's painter on `canvas`, or null where WebGL 2 is not there (or fails to start).
  function create(canvas) {
    const gl = canvas.getContext("webgl2", { alpha: false, antialias: false, depth: false, stencil: false,
                                             preserveDrawingBuffer: false, powerPreference: "low-power" });
    if (!gl) return null;
    let program;
    try {
      program = gl.createProgram();
      gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VERTEX));
      gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, FRAGMENT));
      gl.linkProgram(program);
      if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    } catch (e) {
      console.warn(`The screen is scaled without the GPU: ${e.message}`);
      return null;
    }
    gl.useProgram(program);
    gl.bindVertexArray(gl.createVertexArray());
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_2D, texture);
    for (const p of [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER]) gl.texParameteri(gl.TEXTURE_2D, p, gl.NEAREST);
    for (const p of [gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T]) gl.texParameteri(gl.TEXTURE_2D, p, gl.CLAMP_TO_EDGE);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    const where = (name) => gl.getUniformLocation(program, name);
    const u = { screen: where("screen"), palette: where("palette"), image: where("image"), dest: where("dest") };
    gl.uniform1i(u.screen, 0);
    let size = { width: 0, height: 0 };   // the texture's
    let last = null;                      // the last picture drawn, for a redraw at a new size

    function paint() {
      gl.viewport(0, 0, canvas.width, canvas.height);
      gl.uniform2i(u.dest, canvas.width, canvas.height);
      gl.drawArrays(gl.TRIANGLES, 0, 3);
    }

    return {
      // The palette as 64 RGBA bytes.
      setPalette(rgba) {
        const rgb = new Float32Array(48);
        for (let i = 0; i < 16; ++i) for (let c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c] / 255;
        gl.uniform3fv(u.palette, rgb);
      },
      // Draws `indices` (width x height palette indices, read at once) over the whole canvas.
      draw(indices, width, height) {
        if (width !== size.width || height !== size.height) {
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.R8UI, width, height, 0, gl.RED_INTEGER, gl.UNSIGNED_BYTE, indices);
          size = { width, height };
          gl.uniform2i(u.image, width, height);
        } else {
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, width, height, gl.RED_INTEGER, gl.UNSIGNED_BYTE, indices);
        }
        last = { width, height };
        paint();
      },
      // Draws the last picture again, at the canvas's size now.
      redraw() {
        if (last) paint();
      },
      // The drawing buffer's pixels as RGBA rows from the top (drawn again to read them).
      read() {
        if (!last) return null;
        paint();
        const w = canvas.width, h = canvas.height;
        const up = new Uint8Array(w * h * 4);
        gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, up);
        const rgba = new Uint8Array(up.length);
        for (let y = 0; y < h; ++y) rgba.set(up.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
        return { width: w, height: h, rgba };
      },
    };
  }

  // The largest 4:3 box within width x height CSS pixels, chosen in whole device pixels at
  // `ratio` device pixels a CSS pixel: its size in device pixels, and in CSS pixels for the
  // canvas's style (fractional where the ratio is).
  function fitBox(width, height, ratio) {
    const w = Math.floor(width * ratio + 1e-6), h = Math.floor(height * ratio + 1e-6);
    let deviceW = w, deviceH = Math.floor(w * 3 / 4);
    if (deviceH > h) {
      deviceH = h;
      deviceW = Math.floor(h * 4 / 3);
    }
    deviceW = Math.max(1, deviceW);
    deviceH = Math.max(1, deviceH);
    return { deviceW, deviceH, cssW: deviceW / ratio, cssH: deviceH / ratio };
  }

  // Calls `resized(width, height)` with the canvas's box in device pixels as the browser lays it
  // out (its device-pixel content box, where the browser reports one), so that the drawing
  // buffer can match it pixel for pixel.
  function observeDevicePixels(canvas, resized) {
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      const box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      if (box) {
        resized(box.inlineSize, box.blockSize);
      } else {
        const ratio = root.devicePixelRatio || 1;
        resized(Math.round(entry.contentRect.width * ratio), Math.round(entry.contentRect.height * ratio));
      }
    });
    try {
      observer.observe(canvas, { box: "device-pixel-content-box" });
    } catch (e) {
      observer.observe(canvas);  // a browser without that box: the content box, rounded
    }
    return observer;
  }

  root.VelmoranceGlScreen = { create, fitBox, observeDevicePixels };
})(typeof window !== "undefined" ? window : globalThis);
