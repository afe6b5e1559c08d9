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

  // Stores the folder's files.
  save(FS, folder) {
    for (const [name, bytes] of Object.entries(this.files(FS, folder))) {
      let text = '';
      for (let j = 0; j < bytes.length; j += 8192)
        text += String.fromCharCode.apply(null, bytes.subarray(j, j + 8192));
      try { localStorage.setItem(this.prefix + name, text); } catch (e) { /* full: the old copy stays */ }
    }
  },
};
