// The painting script's colours in the editor: a CodeMirror mode that reads
// a line as the museum's lexer does. Words are separated by spaces and tabs;
// a word that begins with "#" starts a comment to the end of the line (a "#"
// inside a word, as in "catalog#", does not); the first word names the
// statement or record and the rest are its arguments. The passport's texts
// run to the end of the line, and on over the next one when the line ends
// with "-".
'use strict';

(function () {
  const words = (text) => new Set(text.split(' '));
  // Statements and records of the passport, the paint and the scene scenario.
  const STATEMENTS = words('catalog# title derivation notes scale proportion frame paint scene end set pause sga ' +
    'attractor energy frequency phase quality divergence angle focus offset period sub-period distortion ' +
    'saturation swing median tallness position bias matrix tail-quality front-quality initial-luminosity ' +
    'finish-luminosity show screen shade fade-out flash color tag');
  const TEXTS = words('title derivation notes');
  // Words that stand for a value: the infinity words, colours, the kinds of
  // divergence and of frame.
  const ATOMS = words('eternity eternally etern never once new pi random harmonic fourier pyramid integer real ' +
    'black blue cyan dark-gray gray green light-gray magenta orange pink red white yellow ' +
    'boxes flares tessellated overflow backwards to x');
  const NUMBER = /^[-+]?(0x[0-9a-f]+|(\d+\.?\d*|\.\d+)(e[-+]?\d+)?)$/i;

  // The text of a passport record: its words up to a word that begins a
  // comment; true when it goes on over the next line.
  const text = (stream) => {
    stream.match(/^.*?(?=[ \t]#|$)/);
    return /-$/.test(stream.current()) && stream.eol();
  };

  CodeMirror.defineMode('tilbex', () => ({
    startState: () => ({ first: true, statement: '', rest: false, goesOn: false }),
    copyState: (s) => Object.assign({}, s),
    blankLine: (s) => { s.goesOn = false; },
    token(stream, state) {
      if (stream.sol()) { state.first = true; state.statement = ''; state.rest = false; }
      if (stream.eatSpace()) return null;
      if (stream.peek() === '#') { stream.skipToEnd(); return 'comment'; }
      // A text's continuation is text even when it begins with a keyword.
      if (state.goesOn || state.rest) {
        state.first = state.rest = false;
        state.goesOn = text(stream);
        return 'string';
      }
      stream.match(/^[^ \t]+/);
      const word = stream.current().toLowerCase();
      if (state.first) {
        state.first = false;
        state.statement = word;
        state.rest = TEXTS.has(word);
        return STATEMENTS.has(word) ? 'keyword' : 'variable';
      }
      if (NUMBER.test(word)) return 'number';
      if (ATOMS.has(word) || /^random/.test(word) || /^etern/.test(word)) return 'atom';
      if (state.statement === 'set') { state.statement = 'set-value'; return 'def'; }
      return 'variable-2';
    },
    lineComment: '#',
  }));
  CodeMirror.defineMIME('text/x-tilbex', 'tilbex');
})();
