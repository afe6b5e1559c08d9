// The museum's show and the hover card's thumbnail off the page's thread: a
// painting can take seconds to compile, and the page must answer meanwhile.
// The page sends the files of the user's folder (settings and painting) with
// each start and asks for ticks; every answer carries the pixels that
// changed, transferred, and the page's generation, so that the page can
// forget answers to requests it has given up. A compilation that the page no
// longer waits for ends with this worker.
'use strict';
importScripts('tilbex.js', 'storage.js');

let M = null, api = null, home = '';
let given = {};  // the files as the page last sent them
const queue = [];

function bind() {
  api = {};
  const f = (name, ret, args) => { api[name] = M.cwrap('tilbex_' + name, ret, args || []); };
  f('home', 'string');
  f('museum_release', null);
  f('show_start', null, ['number', 'number']);
  f('show_stop', null);
  f('show_tick', 'number');
  f('show_compiling', 'number');
  f('show_interval', 'number');
  f('show_rgba', 'number');
  f('show_geometry', 'number', ['number']);
  f('show_painting', 'number');
  f('caption_count', 'number');
  f('caption_text', 'string', ['number']);
  f('caption_value', 'number', ['number', 'number']);
  f('thumbnail_set', 'number', ['number']);
  f('thumbnail_tick', 'number');
  f('thumbnail_rgba', 'number');
}

// The rectangle [left, top, right, bottom] of an image `width` pixels wide,
// copied out of the module's memory.
function cut(pointer, width, rect) {
  const [l, t, r, b] = rect;
  const w = r - l, h = b - t;
  const out = new Uint8Array(Math.max(0, w * h * 4));
  for (let y = 0; pointer && w > 0 && y < h; ++y) {
    const from = pointer + ((t + y) * width + l) * 4;
    out.set(M.HEAPU8.subarray(from, from + w * 4), y * w * 4);
  }
  return out.buffer;
}

function union(a, b) {
  if (a[2] <= a[0] || a[3] <= a[1]) return b;
  if (b[2] <= b[0] || b[3] <= b[1]) return a;
  return [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
}

// What the show's last ticks changed, with the captions and the files the
// show has changed after a whole repaint (a new painting moves the walk on).
function showAnswer(m, results) {
  const whole = results.length === 0 || results.includes(3);
  const width = api.show_geometry(4), height = api.show_geometry(5);
  const rect = whole ? [0, 0, width, height] : m.changed;
  const rgba = cut(api.show_rgba(), width, rect);
  const answer = {
    type: 'show', generation: m.generation, results, rect, rgba, width, height,
    painting: api.show_painting() >>> 0, interval: api.show_interval(), compiling: api.show_compiling() !== 0,
  };
  if (whole) {
    answer.captions = [];
    for (let i = 0, n = api.caption_count(); i < n; ++i)
      answer.captions.push({ text: api.caption_text(i), x: api.caption_value(i, 0), y: api.caption_value(i, 1),
                             colour: api.caption_value(i, 2) });
    const files = TilbexStorage.files(M.FS, home);
    answer.files = TilbexStorage.changes(given, files);
    given = files;
  }
  postMessage(answer, [rgba]);
}

function thumbnailAnswer(m, picture, ticks) {
  const rgba = cut(api.thumbnail_rgba(), 150, [0, 0, 150, 150]);
  postMessage({ type: m.type, generation: m.generation, picture, ticks, rgba }, [rgba]);
}

function handle(m) {
  if (m.type === 'start') {
    TilbexStorage.write(M.FS, home, m.files, true);
    given = m.files;
    api.show_start(m.width, m.height);
    showAnswer(m, []);
  } else if (m.type === 'stop') {
    api.show_stop();
  } else if (m.type === 'tick') {
    // Up to `count` ticks; a new painting's first tick ends the run, so that
    // its placeholder is shown before the next tick compiles it.
    const results = [];
    m.changed = [0, 0, 0, 0];
    while (results.length < m.count) {
      const result = api.show_tick();
      results.push(result);
      m.changed = union(m.changed, [0, 1, 2, 3].map((i) => api.show_geometry(i)));
      if (result === 3) break;
    }
    showAnswer(m, results);
  } else if (m.type === 'thumbnail') {
    // A painting the user saved meanwhile is read again.
    if (TilbexStorage.write(M.FS, home, m.files, true)) api.museum_release();
    thumbnailAnswer(m, api.thumbnail_set(m.number) !== 0, 0);
  } else if (m.type === 'thumbnail-tick') {
    let ticks = 0;
    while (ticks < m.count && api.thumbnail_tick()) ++ticks;
    thumbnailAnswer(m, ticks === m.count, ticks);
  }
}

onmessage = (e) => {
  if (api) handle(e.data);
  else queue.push(e.data);
};

TilbexModule().then((module) => {
  M = module;
  bind();
  home = api.home();
  while (queue.length) handle(queue.shift());
});
