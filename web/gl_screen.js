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

  // First the screen's palette indices become its colours, pixel for pixel, in a texture of
  // the screen's own size (the page hands over one byte a pixel, and no loop of its own).
  const COLOURS = `#version 300 es
    precision highp float;
    precision highp usampler2D;
    uniform usampler2D indices;
    uniform vec3 palette[16];
    out vec4 colour;
    void main() {
      colour = vec4(palette[texelFetch(indices, ivec2(gl_FragCoord.xy), 0).r & 15u], 1.0);
    }`;

  // The window's scaler blends, for each output pixel and axis, two neighbouring source pixels
  // a and a + 1 with a weight w in 256ths: exactly what a linear texture filter gives when it
  // samples at a + 0.5 + w / 256. So the taps become one sampling place per column and per row
  // (worked out once for each size, in two one-row textures), and the GPU's filter blends.
  const FRAGMENT = `#version 300 es
    precision highp float;
    uniform sampler2D screen;    // the screen's colours, filtered linearly
    uniform highp sampler2D xs;  // per column of the drawing buffer: where it samples, in texels
    uniform highp sampler2D ys;  // per row, from the top
    uniform vec2 image;          // the screen's size
    uniform int rows;            // the drawing buffer's height
    out vec4 colour;
    void main() {
      ivec2 pixel = ivec2(gl_FragCoord.xy);
      float u = texelFetch(xs, ivec2(pixel.x, 0), 0).r;
      float v = texelFetch(ys, ivec2(rows - 1 - pixel.y, 0), 0).r;
      colour = vec4(texture(screen, vec2(u, v) / image).rgb, 1.0);
    }`;

  // The sampling places of `dest` output pixels over `size` source pixels, as the window's
  // scaler takes its taps (backends/window_scale.cpp, AxisTaps): output i samples the line
  // enlarged by a whole factor at (i + 0.5) * enlarged / dest - 0.5, clamped to its ends.
  function samplingPlaces(size, dest) {
    const places = new Float32Array(dest);
    const factor = Math.max(1, Math.ceil(dest / size)), enlarged = size * factor;
    for (let i = 0; i < dest; ++i) {
      const u = Math.max(0, (i + 0.5) * enlarged / dest - 0.5);
      const u0 = Math.min(Math.floor(u), enlarged - 1), u1 = Math.min(u0 + 1, enlarged - 1);
      let a = Math.floor(u0 / factor);
      const b = Math.floor(u1 / factor);
      let weight = Math.round((u - u0) * 256);
      if (a === b || weight <= 0) weight = 0;
      else if (weight >= 256) [a, weight] = [b, 0];
      places[i] = a + 0.5 + weight / 256;
    }
    return places;
  }

  function compile(gl, kind, source) {
    const shader = gl.createShader(kind);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) throw new Error(gl.getShaderInfoLog(shader));
    return shader;
  }

  function link(gl, fragment) {
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VERTEX));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, fragment));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    return program;
  }

  function texture(gl, unit, filter) {
    const t = gl.createTexture();
    gl.activeTexture(gl.TEXTURE0 + unit);
    gl.bindTexture(gl.TEXTURE_2D, t);
    for (const p of [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER]) gl.texParameteri(gl.TEXTURE_2D, p, filter);
    for (const p of [gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T]) gl.texParameteri(gl.TEXTURE_2D, p, gl.CLAMP_TO_EDGE);
    return t;
  }

  // The screen's painter on `canvas`, or null where WebGL 2 is not there (or fails to start).
  function create(canvas) {
    const gl = canvas.getContext("webgl2", { alpha: false, antialias: false, depth: false, stencil: false,
                                             preserveDrawingBuffer: false, powerPreference: "low-power" });
    if (!gl) return null;
    let colouring, scaling;
    try {
      colouring = link(gl, COLOURS);
      scaling = link(gl, FRAGMENT);
    } catch (e) {
      console.warn(`The screen is scaled without the GPU: ${e.message}`);
      return null;
    }
    gl.bindVertexArray(gl.createVertexArray());
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    // Units: 0 the screen's colours, 1 and 2 the sampling places, 3 the indices.
    const textures = { screen: texture(gl, 0, gl.LINEAR), xs: texture(gl, 1, gl.NEAREST), ys: texture(gl, 2, gl.NEAREST),
                       indices: texture(gl, 3, gl.NEAREST) };
    const framebuffer = gl.createFramebuffer();
    gl.useProgram(colouring);
    gl.uniform1i(gl.getUniformLocation(colouring, "indices"), 3);
    const palette = gl.getUniformLocation(colouring, "palette");
    gl.useProgram(scaling);
    const where = (name) => gl.getUniformLocation(scaling, name);
    const u = { image: where("image"), rows: where("rows") };
    gl.uniform1i(where("screen"), 0);
    gl.uniform1i(where("xs"), 1);
    gl.uniform1i(where("ys"), 2);
    let size = { width: 0, height: 0 };  // the screen's
    let places = { width: 0, height: 0 };  // the drawing buffer's the sampling places are for
    let drawn = false;

    function placeAxis(unit, t, values) {
      gl.activeTexture(gl.TEXTURE0 + unit);
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.R32F, values.length, 1, 0, gl.RED, gl.FLOAT, values);
    }

    function paint() {
      const w = canvas.width, h = canvas.height;
      gl.useProgram(scaling);
      if (places.width !== w || places.height !== h || places.image !== size) {
        placeAxis(1, textures.xs, samplingPlaces(size.width, w));
        placeAxis(2, textures.ys, samplingPlaces(size.height, h));
        places = { width: w, height: h, image: size };
        gl.uniform1i(u.rows, h);
      }
      gl.viewport(0, 0, w, h);
      gl.drawArrays(gl.TRIANGLES, 0, 3);
    }

    return {
      // The palette as 64 RGBA bytes.
      setPalette(rgba) {
        const rgb = new Float32Array(48);
        for (let i = 0; i < 16; ++i) for (let c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c] / 255;
        gl.useProgram(colouring);
        gl.uniform3fv(palette, rgb);
      },
      // Draws `indices` (width x height palette indices, read at once) over the whole canvas.
      draw(indices, width, height) {
        gl.activeTexture(gl.TEXTURE3);
        if (width !== size.width || height !== size.height) {
          size = { width, height };
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.R8UI, width, height, 0, gl.RED_INTEGER, gl.UNSIGNED_BYTE, indices);
          gl.activeTexture(gl.TEXTURE0);
          gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
          gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
          gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, textures.screen, 0);
          gl.useProgram(scaling);
          gl.uniform2f(u.image, width, height);
        } else {
          gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, width, height, gl.RED_INTEGER, gl.UNSIGNED_BYTE, indices);
          gl.bindFramebuffer(gl.FRAMEBUFFER, framebuffer);
        }
        gl.useProgram(colouring);
        gl.viewport(0, 0, width, height);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        gl.bindFramebuffer(gl.FRAMEBUFFER, null);
        drawn = true;
        paint();
      },
      // Draws the last picture again, at the canvas's size now.
      redraw() {
        if (drawn) paint();
      },
      // The drawing buffer's pixels as RGBA rows from the top (drawn again to read them).
      read() {
        if (!drawn) return null;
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
