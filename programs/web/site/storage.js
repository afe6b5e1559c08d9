// The module keeps the settings and the user's painting as files of one
// folder of its in-memory file system; the browser's local storage keeps a
// copy of each file, byte for byte, so that they outlive the page.
'use strict';

const TilbexStorage = {
  prefix: 'tilbex/file/',

  // Writes every stored file into the folder, before the module reads it.
  // Without local storage (a page that may not keep data) nothing is kept.
  restore(FS, folder) {
    try { this.restoreFiles(FS, folder); } catch (e) { /* the defaults stand */ }
  },

  restoreFiles(FS, folder) {
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (!key.startsWith(this.prefix)) continue;
      const name = key.slice(this.prefix.length);
      if (!/^[^\/\\]+$/.test(name) || name === '.' || name === '..') continue;
      const text = localStorage.getItem(key);
      const bytes = new Uint8Array(text.length);
      for (let j = 0; j < text.length; ++j) bytes[j] = text.charCodeAt(j) & 0xff;
      FS.writeFile(folder + '/' + name, bytes);
    }
  },

  // The folder's files by name (lock and temporary files left out).
  files(FS, folder) {
    const files = {};
    let names;
    try { names = FS.readdir(folder); } catch (e) { return files; }
    for (const name of names) {
      if (name === '.' || name === '..' || /\.(lock|tmp)$|~$/.test(name)) continue;
      const path = folder + '/' + name;
      try { if (FS.isFile(FS.stat(path).mode)) files[name] = FS.readFile(path); } catch (e) { continue; }
    }
    return files;
  },

  // The files of `files` that `old` does not hold as they are.
  changes(old, files) {
    const changed = {};
    for (const [name, bytes] of Object.entries(files)) {
      const was = old[name];
      if (!was || was.length !== bytes.length || !was.every((b, i) => b === bytes[i])) changed[name] = bytes;
    }
    return changed;
  },

  // Writes the files into the folder, and with `only` removes the others;
  // true when that changed it.
  write(FS, folder, files, only) {
    const old = this.files(FS, folder);
    let changed = false;
    for (const name of Object.keys(old)) {
      if (!only || name in files) continue;
      FS.unlink(folder + '/' + name);
      changed = true;
    }
    for (const [name, bytes] of Object.entries(this.changes(old, files))) {
      FS.writeFile(folder + '/' + name, bytes);
      changed = true;
    }
    return changed;
  },

  // Stores the folder's files; answers the names of those the browser
  // refused to keep (its storage full, or none for this page), [] when all
  // are kept. A refused file keeps its last stored copy.
  save(FS, folder) {
    const refused = [];
    for (const [name, bytes] of Object.entries(this.files(FS, folder))) {
      let text = '';
      for (let j = 0; j < bytes.length; j += 8192)
        text += String.fromCharCode.apply(null, bytes.subarray(j, j + 8192));
      try {
        if (localStorage.getItem(this.prefix + name) !== text) localStorage.setItem(this.prefix + name, text);
      } catch (e) { refused.push(name); }
    }
    return refused;
  },

  // The stored copy of one file, as bytes; null without one.
  stored(name) {
    let text;
    try { text = localStorage.getItem(this.prefix + name); } catch (e) { return null; }
    return text === null ? null : Uint8Array.from(text, (c) => c.charCodeAt(0) & 0xff);
  },
};

// The editor's unsaved text, kept in local storage after a pause in typing
// rather than on every key: writing a text of a megabyte costs tens of
// milliseconds of the page's thread, too much for each key.
const TilbexDraft = {
  key: 'tilbex/draft',
  PAUSE_MS: 700,
  timer: 0,
  pending: null,   // a function answering the text still to store, or null
  failed: false,

  read() {
    try { return localStorage.getItem(this.key); } catch (e) { return null; }
  },

  // The text is read only when it is stored, so a burst of keys costs nothing.
  schedule(text) {
    this.pending = text;
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.flush(), this.PAUSE_MS);
  },

  cancel() {
    clearTimeout(this.timer);
    this.pending = null;
  },

  // Stores the pending text now; false when the browser refused it.
  flush() {
    clearTimeout(this.timer);
    if (!this.pending) return !this.failed;
    const text = this.pending();
    this.pending = null;
    try { localStorage.setItem(this.key, text); this.failed = false; } catch (e) { this.failed = true; }
    if (this.onStored) this.onStored(!this.failed);
    return !this.failed;
  },
};
