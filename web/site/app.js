// The museum's page: the show on the wall, the painting list with its hover
// card, and the editor with its live preview compiled in a worker.
'use strict';

const FRAME_MS = 20;
// The wall of the framed show (see show.fit).
const WALL_WIDTH = 960, WALL_HEIGHT = 810;
const THUMBNAIL_MS = 10;
const POLL_MS = 250;
const HOVER_REST_MS = 100;
const USER_PAINTING = 4294967295;

let M = null;        // the module
let HOME = '';
const api = {};

function bind() {
  const f = (name, ret, args) => { api[name] = M.cwrap('tilbex_' + name, ret, args); };
  f('home', 'string', []);
  f('setting_read', 'number', ['string', 'number']);
  f('setting_write', null, ['string', 'number']);
  f('sample_text', 'string', []);
  f('user_script_path', 'string', []);
  f('show_start', null, ['number', 'number']);
  f('show_stop', null, []);
  f('show_tick', 'number', []);
  f('show_repaint', null, []);
  f('show_interval', 'number', []);
  f('show_rgba', 'number', []);
  f('show_geometry', 'number', ['number']);
  f('show_painting', 'number', []);
  const painting = api.show_painting;
  api.show_painting = () => painting() >>> 0;
  f('caption_count', 'number', []);
  f('caption_text', 'string', ['number']);
  f('caption_value', 'number', ['number', 'number']);
  f('museum_count', 'number', []);
  f('entry_value', 'number', ['number', 'number']);
  f('entry_text', 'string', ['number', 'number']);
  f('museum_release', null, []);
  f('thumbnail_set', 'number', ['number']);
  f('thumbnail_tick', 'number', []);
  f('thumbnail_rgba', 'number', []);
  f('render', 'number', ['string', 'number', 'number', 'number', 'number']);
  f('render_rgba', 'number', []);
  f('answer', 'string', []);
  f('typed', null, ['number']);
  f('typed_recently', 'number', ['number']);
  f('digest', 'number', ['string']);
  f('kernel_times', 'string', ['number', 'number', 'number']);
}

function persist() { TilbexStorage.save(M.FS, HOME); }
function nowMs() { return Math.floor(performance.now()) >>> 0; }

function putRgba(ctx, pointer, width, height, x, y, w, h) {
  if (!pointer || w <= 0 || h <= 0) return;
  const bytes = new Uint8ClampedArray(M.HEAPU8.buffer, pointer, width * height * 4);
  ctx.putImageData(new ImageData(bytes, width, height), 0, 0, x, y, w, h);
}

// A worker with the module of its own (museum-worker.js) that answers one
// request at a time. Renewing it forgets the answers still to come, and when
// the request under way may run long (a compilation) ends the worker: the
// next request starts a new one.
class ModuleWorker {
  constructor(received) {
    this.received = received;
    this.worker = null;
    this.generation = 0;
    this.waiting = false;
    this.long = false;
    this.ended = 0;
  }

  renew() {
    ++this.generation;
    if (this.worker && this.waiting && this.long) {
      this.worker.terminate();
      this.worker = null;
      ++this.ended;
    }
    this.waiting = false;
  }

  // A request that is answered; `long` when it may compile a painting.
  send(message, long) {
    this.post(message);
    this.waiting = true;
    this.long = long;
  }

  // A message without an answer.
  post(message) {
    if (!this.worker) {
      this.worker = new Worker('museum-worker.js');
      this.worker.onmessage = (e) => this.answered(e.data);
    }
    message.generation = this.generation;
    this.worker.postMessage(message);
  }

  answered(m) {
    if (m.generation !== this.generation) return;
    this.waiting = false;
    this.received(m);
  }
}

function putPixels(ctx, buffer, rect) {
  const [l, t, r, b] = rect;
  if (r <= l || b <= t) return;
  ctx.putImageData(new ImageData(new Uint8ClampedArray(buffer), r - l, b - t), l, t);
}

// --- The show ---

// The exhibition runs in the show's worker, which compiles each painting
// there: the page asks for the ticks that are due and draws what changed.
const show = {
  canvas: null, ctx: null, worker: null, running: false, nextTick: 0, interval: FRAME_MS, frames: 0,
  painting: 0, captions: [], compiling: false,

  init() {
    this.canvas = document.getElementById('show');
    this.ctx = this.canvas.getContext('2d');
    this.worker = new ModuleWorker((m) => this.received(m));
    document.getElementById('fullscreen-button').onclick = () => {
      const stage = document.getElementById('stage');
      if (stage.requestFullscreen) stage.requestFullscreen();
    };
    document.addEventListener('fullscreenchange', () => this.fit());
    const setting = document.getElementById('full-screen-setting');
    setting.checked = api.setting_read('FullScreen', 0) !== 0;
    setting.onchange = () => {
      api.setting_write('FullScreen', setting.checked ? 1 : 0);
      persist();
      this.start();
    };
  },

  // Framed, the wall is 960 x 810. Under the deepest frame (73 pixels) the
  // caption's label and its shadow reach 101 pixels below the canvas, and
  // the exhibition centres a canvas of up to three quarters of the wall's
  // height where the wall is less than 200 pixels taller: from 808 pixels
  // on, the label has its room without the canvas moving up to the top.
  fit() {
    const full = document.fullscreenElement === document.getElementById('stage');
    this.canvas.width = full ? screen.width : WALL_WIDTH;
    this.canvas.height = full ? screen.height : WALL_HEIGHT;
    this.start();
  },

  // A new exhibition with the settings and the painting of this moment; a
  // painting still compiling for the old one is given up.
  start() {
    this.worker.renew();
    this.compiling = false;
    this.worker.send({ type: 'start', width: this.canvas.width, height: this.canvas.height,
                       files: TilbexStorage.files(M.FS, HOME) }, false);
    this.nextTick = performance.now();
    if (!this.running) {
      this.running = true;
      requestAnimationFrame((t) => this.frame(t));
    }
  },

  stop() {
    this.running = false;
    this.worker.renew();
    if (this.worker.worker) this.worker.post({ type: 'stop' });
  },

  // requestAnimationFrame comes at the display's rate; the exhibition ticks
  // every 20 ms of it, at most two ticks a display frame, which keep the
  // painting's pace where the display is slower than the exhibition's timer.
  frame(t) {
    if (!this.running) return;
    if (!this.worker.waiting) {
      let count = 0;
      for (; t >= this.nextTick && count < 2; ++count) this.nextTick += this.interval;
      if (this.nextTick <= t) this.nextTick = t + 1;
      if (count) this.worker.send({ type: 'tick', count }, this.compiling);
    }
    requestAnimationFrame((next) => this.frame(next));
  },

  received(m) {
    this.painting = m.painting;
    this.interval = m.interval || FRAME_MS;
    this.compiling = m.compiling;
    this.frames += m.results.filter((r) => r === 1).length;
    putPixels(this.ctx, m.rgba, m.rect);
    if (!m.captions) return;
    this.captions = m.captions;
    this.ctx.font = '11px "MS Sans Serif", Tahoma, Arial, sans-serif';
    this.ctx.textBaseline = 'top';
    for (const c of m.captions) {
      this.ctx.fillStyle = '#' + c.colour.toString(16).padStart(6, '0');
      this.ctx.fillText(c.text, c.x, c.y);
    }
    // The walk keeps its place in the settings.
    if (TilbexStorage.write(M.FS, HOME, m.files)) persist();
    list.markShown();
  },
};

// --- The painting list and its hover card ---

const list = {
  element: null, card: null, thumb: null, thumbCtx: null, worker: null,
  restTimer: 0, hovered: -1, thumbLoop: null, thumbFrames: 0,

  init() {
    this.element = document.getElementById('painting-list');
    this.card = document.getElementById('hover-card');
    this.thumb = document.getElementById('thumbnail');
    this.thumbCtx = this.thumb.getContext('2d');
    this.worker = new ModuleWorker((m) => this.thumbReceived(m));
    this.element.addEventListener('mouseleave', () => this.hide());
  },

  build() {
    this.element.textContent = '';
    const chosen = api.setting_read('TemplateId', 0);
    for (let i = 0, n = api.museum_count(); i < n; ++i) {
      const number = api.entry_value(i, 0) >>> 0;
      const li = document.createElement('li');
      li.dataset.number = String(number);
      li.setAttribute('role', 'option');
      const title = api.entry_text(i, 0) || '(untitled)';
      li.textContent = title;
      li.title = '';
      if (api.entry_value(i, 2)) li.classList.add('playlist');
      else if (!api.entry_value(i, 1)) li.classList.add('disabled');
      li.setAttribute('aria-selected', number === (chosen >>> 0) ? 'true' : 'false');
      // A disabled painting can be neither chosen nor previewed.
      const enabled = api.entry_value(i, 1) !== 0;
      li.onclick = () => { if (enabled) this.choose(number); };
      li.onmousemove = (e) => { if (enabled) this.rest(i, e); else this.hide(); };
      li.onmouseleave = () => this.hide();
      this.element.appendChild(li);
    }
  },

  choose(number) {
    api.setting_write('TemplateId', number | 0);
    persist();
    for (const li of this.element.children)
      li.setAttribute('aria-selected', li.dataset.number === String(number) ? 'true' : 'false');
    show.start();
  },

  markShown() {
    const shown = String(show.painting >>> 0);
    for (const li of this.element.children) li.classList.toggle('shown', li.dataset.number === shown);
  },

  // The card opens when the pointer rests on an entry, beside the pointer.
  rest(index, event) {
    this.pointer = { x: event.clientX, y: event.clientY };
    if (this.hovered === index && !this.card.hidden) { this.place(); return; }
    clearTimeout(this.restTimer);
    this.restTimer = setTimeout(() => this.open(index), HOVER_REST_MS);
  },

  // The card's texts at once; its thumbnail, black until then, when the
  // thumbnail's worker has compiled the painting. A playlist has none.
  open(index) {
    this.hovered = index;
    const number = api.entry_value(index, 0) >>> 0;
    const playlist = api.entry_value(index, 2) !== 0;
    const texts = this.card.querySelector('.texts');
    texts.querySelector('.title').textContent = api.entry_text(index, 0);
    texts.querySelector('.derivation').textContent = api.entry_text(index, 1);
    texts.querySelector('.notes').textContent = api.entry_text(index, 2);
    this.thumb.hidden = playlist;
    this.thumbCtx.fillStyle = '#000';
    this.thumbCtx.fillRect(0, 0, this.thumb.width, this.thumb.height);
    this.card.hidden = false;
    this.card.dataset.number = String(number);
    this.thumbFrames = 0;
    this.card.dataset.frames = '0';
    this.place();
    this.thumbLoop = null;
    this.worker.renew();
    if (!playlist) this.worker.send({ type: 'thumbnail', number, files: TilbexStorage.files(M.FS, HOME) }, true);
  },

  place() {
    const w = this.card.offsetWidth, h = this.card.offsetHeight;
    const cx = this.pointer.x, cy = this.pointer.y;
    this.card.style.left = (cx + w > window.innerWidth ? cx - w : cx) + 'px';
    this.card.style.top = (cy + h + 20 > window.innerHeight ? cy - h - 20 : cy + 20) + 'px';
  },

  hide() {
    clearTimeout(this.restTimer);
    this.hovered = -1;
    this.card.hidden = true;
    this.thumbLoop = null;
    this.worker.renew();
  },

  thumbReceived(m) {
    putPixels(this.thumbCtx, m.rgba, [0, 0, 150, 150]);
    this.thumbFrames += m.ticks;
    this.card.dataset.frames = String(this.thumbFrames);
    if (!m.picture) { this.thumb.hidden = true; this.thumbLoop = null; return; }
    if (m.type === 'thumbnail') this.playThumb();
  },

  // A 10 ms timer, at most a few steps a display frame.
  playThumb() {
    const loop = this.thumbLoop = {};
    let next = performance.now();
    const frame = (t) => {
      if (this.thumbLoop !== loop) return;
      if (!this.worker.waiting) {
        let count = 0;
        for (; t >= next && count < 3; ++count) next += THUMBNAIL_MS;
        if (next <= t) next = t + 1;
        if (count) this.worker.send({ type: 'thumbnail-tick', count }, false);
      }
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
  },
};

// --- The editor ---

const editor = {
  cm: null, worker: null, ready: false, compiling: false, sentDigest: 0, pendingDigest: -1,
  preview: null, previewCtx: null, mark: 0, counter: '', rect: null, playing: true,
  lastFrame: null,

  init() {
    this.preview = document.getElementById('preview');
    this.previewCtx = this.preview.getContext('2d');
    this.cm = CodeMirror.fromTextArea(document.getElementById('script'), {
      lineNumbers: true, gutters: ['CodeMirror-linenumbers'], undoDepth: 500, indentUnit: 2, lineWrapping: false,
    });
    this.cm.on('change', () => this.typed());
    document.getElementById('reload-button').onclick = () => { this.compileNow(); this.setPlaying(true); };
    document.getElementById('rewind-button').onclick = () => this.post({ type: 'rewind' });
    document.getElementById('stop-button').onclick = () => this.setPlaying(false);
    document.getElementById('play-button').onclick = () => this.setPlaying(true);
    document.getElementById('step-button').onclick = () => { this.setPlaying(false); this.post({ type: 'step' }); };
    document.getElementById('save-button').onclick = () => this.save();
    document.getElementById('share-file-button').onclick = () => { if (this.canShare()) share.file(this.cm.getValue()); };
    document.getElementById('share-link-button').onclick = () => { if (this.canShare()) share.link(this.cm.getValue()); };
    document.getElementById('help-button').onclick = () =>
      window.open('pages/script.html', 'tilbex-help', 'width=620,height=460,resizable');
    document.getElementById('lose-button').onclick = () => this.lose();
    this.startWorker();
    this.drawNoPicture();
    setInterval(() => this.poll(), POLL_MS);
  },

  // The text the editor opens with: a draft, the saved painting, or the sample.
  load(fromLink) {
    let text = fromLink;
    if (text === undefined || text === null) {
      try { text = localStorage.getItem('tilbex/draft'); } catch (e) { text = null; }
    }
    if (text === null) {
      try { text = M.FS.readFile(api.user_script_path(), { encoding: 'utf8' }); } catch (e) { text = null; }
    }
    if (text === null) text = api.sample_text();
    this.cm.setValue(text);
    this.cm.clearHistory();
  },

  savedText() {
    try { return M.FS.readFile(api.user_script_path(), { encoding: 'utf8' }); } catch (e) { return null; }
  },

  isModified() {
    const saved = this.savedText();
    return saved === null ? this.cm.getValue() !== api.sample_text() : this.cm.getValue() !== saved;
  },

  // The catalog number of the painting the current text compiled to, 0 when
  // it has none (or the preview has not compiled it yet).
  compiledNumber() {
    return this.compiledDigest === (api.digest(this.cm.getValue()) >>> 0) ? this.catalog : 0;
  },

  canShare() {
    if (this.cm.getValue() === api.sample_text()) { alert("You didn't seem to edit this script."); return false; }
    if (!this.compiledNumber()) { alert('You have made an error in the script. Fix it and than expose it.'); return false; }
    return true;
  },

  lose() {
    const sample = api.sample_text();
    if (this.cm.getValue() === sample) { alert("There's nothing to lose now."); return; }
    if (confirm('This will discard your script. The initial example will be loaded. Go ahead?')) this.cm.setValue(sample);
  },

  chooseCompiled() {
    this.chooseDigest = 0;
    const number = this.compiledNumber();
    if (!number || ![...Array(api.museum_count()).keys()].some((i) => api.entry_value(i, 0) >>> 0 === number)) return;
    api.setting_write('TemplateId', number | 0);
    persist();
    list.build();
  },

  // Leaving the editor with changes asks first.
  leave() {
    if (this.isModified() && confirm("The script has been modified but it's not saved. Save it now?")) this.save();
  },

  startWorker() {
    this.worker = new Worker('worker.js');
    this.ready = false;
    this.compiling = false;
    this.worker.onmessage = (e) => this.received(e.data);
  },

  post(message) { if (this.worker && this.ready) this.worker.postMessage(message); },

  typed() {
    api.typed(nowMs());
    try { localStorage.setItem('tilbex/draft', this.cm.getValue()); } catch (e) { /* not kept */ }
    // A compilation that runs long gives way to the new text: its worker
    // ends and a new one compiles after the pause.
    if (this.compiling) {
      this.worker.terminate();
      this.startWorker();
      this.sentDigest = -1;
      this.stopped = (this.stopped || 0) + 1;
    }
  },

  poll() {
    if (!this.ready || this.compiling) return;
    const text = this.cm.getValue();
    const digest = api.digest(text) >>> 0;
    if (digest === 0) return;  // an empty text compiles nothing; the picture stays
    if (digest === this.sentDigest && !this.force) return;
    if (api.typed_recently(nowMs()) && !this.force) return;
    this.force = false;
    this.send(text, digest);
  },

  compileNow() { this.force = true; this.poll(); },

  send(text, digest) {
    this.sentDigest = digest;
    this.compiling = true;
    this.worker.postMessage({ type: 'compile', text, digest, width: this.preview.width, height: this.preview.height });
  },

  setPlaying(on) { this.playing = on; this.post({ type: on ? 'play' : 'stop' }); },

  received(m) {
    if (m.type === 'ready') {
      this.ready = true;
      const shown = !document.getElementById('editor-view').hidden;
      this.post({ type: this.playing && shown ? 'play' : 'stop' });
    } else if (m.type === 'compiled') {
      this.compiling = false;
      this.report(m);
    } else if (m.type === 'frame') {
      this.drawFrame(m);
    }
  },

  report(m) {
    const notes = document.getElementById('notes');
    if (this.mark) { this.cm.removeLineClass(this.mark - 1, 'background', 'error-line'); this.mark = 0; }
    this.compiledDigest = m.digest;
    this.catalog = m.outcome === 0 ? m.catalog : 0;
    if (m.outcome === 0) {
      notes.textContent = '';
      notes.className = '';
    } else {
      notes.textContent = m.error;
      notes.className = 'error';
      if (m.outcome === 1 && m.line >= 1 && m.line <= this.cm.lineCount()) {
        this.mark = m.line;
        this.cm.addLineClass(m.line - 1, 'background', 'error-line');
      }
      this.rect = null;
      this.drawNoPicture();
    }
    if (this.chooseDigest && this.chooseDigest === m.digest) this.chooseCompiled();
    document.body.dataset.compiled = String((Number(document.body.dataset.compiled) || 0) + 1);
  },

  drawFrame(m) {
    const ctx = this.previewCtx;
    if (!this.rect || this.rect.join() !== m.rect.join()) {
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, this.preview.width, this.preview.height);
      this.rect = m.rect;
    }
    const [l, t, r, b] = m.rect;
    ctx.putImageData(new ImageData(new Uint8ClampedArray(m.rgba), r - l, b - t), l, t);
    ctx.font = '11px sans-serif';
    ctx.textBaseline = 'bottom';
    ctx.textAlign = 'right';
    ctx.fillStyle = '#fffa00';
    ctx.fillText(m.counter, this.preview.width - 3, this.preview.height - 2);
    ctx.textAlign = 'left';
    this.counter = m.counter;
    document.body.dataset.counter = m.counter;
  },

  drawNoPicture() {
    const ctx = this.previewCtx;
    ctx.fillStyle = '#000';
    ctx.fillRect(0, 0, this.preview.width, this.preview.height);
    ctx.fillStyle = '#fffa00';
    ctx.font = '14px sans-serif';
    ctx.textAlign = 'center';
    ctx.textBaseline = 'middle';
    ctx.fillText('No picture', this.preview.width / 2, this.preview.height / 2);
    ctx.textAlign = 'left';
    document.body.dataset.counter = '';
  },

  // The painting joins the museum as the user's own, and when it paints the
  // show shows it. An unchanged text is not written again.
  save() {
    const path = api.user_script_path();
    if (!path) return;
    if (this.savedText() !== this.cm.getValue()) {
      try { M.FS.writeFile(path, this.cm.getValue()); } catch (e) { alert("Couldn't save it, try again?"); return; }
      api.museum_release();
    }
    // The number of the painting the saved text compiles to, now or when
    // the preview has compiled it.
    if (this.compiledNumber()) this.chooseCompiled();
    else { this.chooseDigest = api.digest(this.cm.getValue()) >>> 0; this.compileNow(); }
    persist();
    list.build();
  },
};

// --- Sharing ---

const share = {
  // The one-file player with the script put in.
  async file(script) {
    const response = await fetch('player.html');
    const page = await response.text();
    const html = page.replace('/*TILBEX-SCRIPT*/""', () => JSON.stringify(script).replace(/</g, '\\u003c'));
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([html], { type: 'text/html' }));
    link.download = 'painting.html';
    document.body.appendChild(link);
    link.click();
    link.remove();
  },

  link(script) {
    const bytes = new TextEncoder().encode(script);
    let binary = '';
    for (const b of bytes) binary += String.fromCharCode(b);
    const encoded = btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
    const url = location.href.split('#')[0] + '#script=' + encoded;
    const field = document.getElementById('share-link');
    field.value = url;
    field.hidden = false;
    field.select();
    if (navigator.clipboard) navigator.clipboard.writeText(url).catch(() => {});
  },

  fromLocation() {
    const match = /[#&]script=([A-Za-z0-9_-]*)/.exec(location.hash);
    if (!match) return null;
    try {
      const binary = atob(match[1].replace(/-/g, '+').replace(/_/g, '/'));
      const bytes = Uint8Array.from(binary, (c) => c.charCodeAt(0));
      return new TextDecoder().decode(bytes);
    } catch (e) { return null; }
  },
};

// --- Modes and start ---

function showMode(editing) {
  document.getElementById('museum-view').hidden = editing;
  document.getElementById('editor-view').hidden = !editing;
  document.getElementById('museum-button').setAttribute('aria-pressed', String(!editing));
  document.getElementById('create-button').setAttribute('aria-pressed', String(editing));
  if (editing) { show.stop(); list.hide(); editor.cm.refresh(); editor.post({ type: editor.playing ? 'play' : 'stop' }); }
  else { editor.post({ type: 'stop' }); show.start(); }
}

// For tests and the curious: frame N of a painting as tilbex render writes it.
function renderFrame(source, seed, width, height, frame) {
  if (!api.render(String(source), seed >>> 0, width, height, frame)) return api.answer();
  show.stop();
  show.canvas.width = width;
  show.canvas.height = height;
  putRgba(show.ctx, api.render_rgba(), width, height, 0, 0, width, height);
  return '';
}

TilbexModule().then((module) => {
  M = module;
  bind();
  HOME = api.home();
  TilbexStorage.restore(M.FS, HOME);
  show.init();
  list.init();
  list.build();
  editor.init();
  const fromLink = share.fromLocation();
  editor.load(fromLink);
  document.getElementById('museum-button').onclick = () => {
    if (!document.getElementById('editor-view').hidden) editor.leave();
    showMode(false);
  };
  document.getElementById('create-button').onclick = () => showMode(true);
  window.tilbex = { M, api, show, list, editor, share, renderFrame, persist };
  if (fromLink !== null) showMode(true);
  else show.start();
  document.body.dataset.ready = '1';
});
