// marks.js: text and bytes put into the page exactly as they are, whitespace, control
// characters, the characters that cannot be seen and bytes that are not UTF-8 marked by style,
// each of the last three with its name as title and accessible name

import { hex, STAND_INS, standIns, utf8Pieces } from './bytes.js';
import { $, element } from './dom.js';
import { markOf } from './textmarks.js';

const WHITESPACE = /( +|\t|\r|\n|\v|\f|[\x00-\x08\x0e-\x1f\x7f\xa0\u2000-\u200d\u202f\u205f\u3000\ufeff])/;
const CONTROLS = /(\v|\f|[\x00-\x08\x0e-\x1f\x7f\xa0\u2000-\u200d\u202f\u205f\u3000\ufeff])/;
const KINDS = { '\t': 'tab', '\r': 'cr', '\n': 'lf', '\v': 'vt', '\f': 'ff' };

// appendText: text into parent, each control character (VT and FF too), no-break space, other
// Unicode space, zero-width character and byte order mark in an element of its own whose style
// marks it, and with all, each blank, tab, CR and line end as well; the text itself stays
// exactly as it is
export function appendText(parent, text, crlf, all) {
  for (const token of text.split(all ? WHITESPACE : CONTROLS)) {
    if (token === '')
      continue;
    const kind = token[0] === ' ' ? 'sp' : KINDS[token];
    if (kind)
      parent.append(element('span', { class: `ws ${kind}${kind === 'lf' && crlf ? ' crlf' : ''}` }, token));
    else if (CONTROLS.test(token))
      parent.append(named('ctl', markOf(token.charCodeAt(0)), token));
    else
      parent.append(token);
  }
}

// badMark: the element that stands for a sequence of bytes that is not UTF-8: its bytes' values
// in hex as its mark, each byte in its text as the character that stands for it in the editor
export function badMark(bytes) {
  const titles = Array.from(bytes, (b) => markOf(STAND_INS + b).title);
  return named('bad', { label: hex(bytes), title: titles.join('; ') }, standIns(bytes));
}

// named: an element of class holding text, its style showing mark.label, named by mark.title
function named(kind, mark, text) {
  return element('span', { class: kind, 'data-hex': mark.label, title: mark.title, role: 'img', 'aria-label': mark.title }, text);
}

// marking: whether the whitespace switch is on
export function marking() {
  return $('whitespace').checked;
}

// appendBytes: bytes into parent as appendText shows them, each sequence that is not UTF-8 as
// its badMark
export function appendBytes(parent, bytes) {
  for (const piece of utf8Pieces(bytes)) {
    if (piece.bad)
      parent.append(badMark(piece.bad));
    else
      appendText(parent, piece.text, false, true);
  }
}
