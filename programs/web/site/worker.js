// The editor's live preview off the page's thread: compiles the script it is
// sent and plays the painting, sending each frame to the page.
'use strict';
importScripts('tilbex.js');

const FRAME_MS = 20;
let api = null, M = null, playing = true, timer = 0, painting = false, rect = [0, 0, 0, 0];

function frame() {
  const w = rect[2] - rect[0], h = rect[3] - rect[1];
  const pointer = api.rgba();
  if (!pointer || w <= 0 || h <= 0) return;
  const rgba = M.HEAPU8.slice(pointer, pointer + w * h * 4).buffer;
  postMessage({ type: 'frame', rgba, rect, counter: api.counter() }, [rgba]);
}

function step() { if (painting && api.tick()) frame(); }

function play(on) {
  playing = on;
  clearInterval(timer);
  timer = on ? setInterval(step, FRAME_MS) : 0;
}

onmessage = (e) => {
  const m = e.data;
  if (!api) return;
  if (m.type === 'compile') {
    const outcome = api.compile(m.text, m.width, m.height);
    painting = outcome === 0;
    rect = [1, 2, 3, 4].map((i) => api.value(i));
    postMessage({ type: 'compiled', digest: m.digest, outcome, error: api.error(), line: api.value(0), catalog: api.value(5) >>> 0 });
    if (painting) frame();
  } else if (m.type === 'play') play(true);
  else if (m.type === 'stop') play(false);
  else if (m.type === 'step') step();
  else if (m.type === 'rewind') { if (painting) { api.rewind(); frame(); } }
};

TilbexModule().then((module) => {
  M = module;
  api = {
    compile: M.cwrap('tilbex_preview_compile', 'number', ['string', 'number', 'number']),
    error: M.cwrap('tilbex_preview_error', 'string', []),
    value: M.cwrap('tilbex_preview_value', 'number', ['number']),
    tick: M.cwrap('tilbex_preview_tick', 'number', []),
    rewind: M.cwrap('tilbex_preview_rewind', null, []),
    counter: M.cwrap('tilbex_preview_counter', 'string', []),
    rgba: M.cwrap('tilbex_preview_rgba', 'number', []),
  };
  postMessage({ type: 'ready' });
});
