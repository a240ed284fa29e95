// Draws a species as the tank draws it, in fish units (body radius 1, height aspect),
// into an SVG: tail, fins, body, the species' pattern, the lights and the eye.
'use strict';
window.BW_FISH = (function () {
  const NS = 'http://www.w3.org/2000/svg';

  function el(name, attrs) {
    const e = document.createElementNS(NS, name);
    for (const k in attrs) e.setAttribute(k, String(attrs[k]));
    return e;
  }
  function ellipse(g, cx, cy, rx, ry, fill, opacity) {
    g.appendChild(el('ellipse', { cx, cy, rx: Math.max(rx, 0), ry: Math.max(ry, 0), fill, 'fill-opacity': opacity === undefined ? 1 : opacity }));
  }
  function poly(g, pts, fill, opacity, edge) {
    const attrs = { points: pts.map(p => p[0].toFixed(3) + ',' + p[1].toFixed(3)).join(' '), fill, 'fill-opacity': opacity === undefined ? 1 : opacity };
    if (edge) Object.assign(attrs, { stroke: edge, 'stroke-width': 0.06, 'stroke-linejoin': 'round', 'stroke-opacity': 0.7 });
    g.appendChild(el('polygon', attrs));
  }
  // Relative luminance of a #RRGGBB colour, 0 (black) to 1 (white).
  function luminance(hex) {
    const m = /^#([0-9a-f]{6})$/i.exec(String(hex));
    if (!m) return 1;
    const v = parseInt(m[1], 16);
    const lin = c => (c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4));
    return 0.2126 * lin(((v >> 16) & 255) / 255) + 0.7152 * lin(((v >> 8) & 255) / 255) + 0.0722 * lin((v & 255) / 255);
  }

  // sp: a species row of the state; options: { shiny }.
  function draw(sp, options) {
    const a = Number(sp.aspect) || 0.56;
    const fs = Number(sp.finScale) || 1;
    const longTail = Number(sp.tail) === 1;
    const svg = el('svg', { viewBox: '-2.6 -1.45 3.9 2.9', class: 'fish-art', 'aria-hidden': 'true', focusable: 'false' });
    const g = el('g', {});
    svg.appendChild(g);
    const h = x => Math.sqrt(Math.max(1 - x * x, 0)) * a;

    // Tail: a forked tail, the long one 1.5 times longer and 1.7 times taller.
    let tail = [[-0.85, 0], [-1.6, -0.55], [-1.4, 0], [-1.6, 0.55]];
    if (longTail) tail = tail.map(p => [1.5 * p[0] + 0.425, 1.7 * p[1]]);
    // Near-black fins (the clownfish's) get a light edge, or they vanish in dark water.
    const edge = luminance(sp.fin) < 0.05 ? '#E6EDF6' : null;
    poly(g, tail, sp.fin, longTail ? 0.85 : 1, edge);
    // Dorsal and ventral fins, lifted by a taller body and stretched by finScale.
    const dorsal = [[-0.5, -0.35], [-0.1, -0.85], [0.3, -0.45]].map(p => [p[0], -0.4 + (p[1] - -0.4) * fs - (a - 0.56)]);
    const ventral = [[-0.25, 0.45], [-0.05, 0.78], [0.15, 0.45]].map(p => [p[0], 0.45 + (p[1] - 0.45) * fs + (a - 0.56)]);
    poly(g, dorsal, sp.fin, 1, edge);
    poly(g, ventral, sp.fin, 1, edge);
    ellipse(g, 0, 0, 1, a, sp.body);

    const pattern = Number(sp.pattern);
    if (pattern === 0) {
      ellipse(g, -0.22, 0, 0.09, h(-0.22) * 0.97 * 0.9, '#FFFFFF', 0.6);
    } else if (pattern === 1) {
      for (const x of [-0.58, -0.08, 0.38]) {
        ellipse(g, x, 0, 0.13, h(x) * 0.97, '#1B1B2F');
        ellipse(g, x, 0, 0.085, h(x) * 0.97 * 0.97, sp.accent);
      }
    } else if (pattern === 2) {
      for (const [x, y] of [[-0.45, -0.45], [-0.1, -0.6], [0.25, -0.5], [-0.3, -0.1], [0.05, -0.2]])
        ellipse(g, x, y * a, 0.065, 0.065, sp.accent);
    } else if (pattern === 3) {
      ellipse(g, -0.1, 0.45 * a, 0.72, 0.42 * a, sp.accent);
      ellipse(g, -0.05, -0.12 * a, 0.8, 0.075, '#7DF9FF', 0.95);
    } else if (pattern === 4) {
      for (const x of [-0.5, -0.02, 0.42]) ellipse(g, x, 0, 0.045, h(x) * 0.97, sp.accent);
    } else if (pattern === 5) {
      ellipse(g, 0.05, -0.38 * a, 0.55, 0.2 * a, '#FFFFFF', 0.45);
    }
    if (pattern !== 3) ellipse(g, 0.05, 0.4 * a, 0.62, 0.36 * a, '#FFFFFF', 0.28);
    if (pattern !== 5) ellipse(g, 0.06, -0.46 * a, 0.58, 0.17 * a, '#FFFFFF', 0.2);
    // Eye.
    ellipse(g, 0.58, -0.12 * a, 0.13, 0.13, '#FFFFFF');
    ellipse(g, 0.61, -0.12 * a, 0.075, 0.075, '#1B1B2F');
    if (options && options.shiny) {
      ellipse(g, 0.05, -0.1 * a, 0.9, a * 0.85, '#FFE27A', 0.22);
      for (const [x, y] of [[-1.05, -0.75], [0.95, -0.7], [0.2, 0.9]]) {
        poly(g, [[x, y - 0.16], [x + 0.05, y - 0.05], [x + 0.16, y], [x + 0.05, y + 0.05], [x, y + 0.16], [x - 0.05, y + 0.05], [x - 0.16, y], [x - 0.05, y - 0.05]], '#FFD84A');
      }
    }
    return svg;
  }

  return { draw };
})();
