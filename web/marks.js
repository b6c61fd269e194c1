// marks.js: text and bytes put into the page exactly as they are, whitespace, control
// characters and bytes that are not UTF-8 marked by style alone

import { hex, utf8Pieces } from './bytes.js';
import { $, element } from './dom.js';

const WHITESPACE = /( +|\t|\r|\n|\v|\f|[\x00-\x08\x0e-\x1f\x7f])/;
const CONTROLS = /(\v|\f|[\x00-\x08\x0e-\x1f\x7f])/;
const KINDS = { '\t': 'tab', '\r': 'cr', '\n': 'lf', '\v': 'vt', '\f': 'ff' };

// appendText: text into parent, each control character (VT and FF too) in an element of its
// own whose style marks it, and with all, each blank, tab, CR and line end as well; the text
// itself stays exactly as it is
export function appendText(parent, text, crlf, all) {
  for (const token of text.split(all ? WHITESPACE : CONTROLS)) {
    if (token === '')
      continue;
    const kind = token[0] === ' ' ? 'sp' : KINDS[token];
    if (kind)
      parent.append(element('span', { class: `ws ${kind}${kind === 'lf' && crlf ? ' crlf' : ''}` }, token));
    else if (CONTROLS.test(token))
      parent.append(element('span', { class: 'ctl', 'data-hex': hex([token.charCodeAt(0)]) }, token));
    else
      parent.append(token);
  }
}

// marking: whether the whitespace switch is on
export function marking() {
  return $('whitespace').checked;
}

// appendBytes: bytes into parent as appendText shows them, each sequence that is not UTF-8 as
// U+FFFD in an element that shows the bytes' values
export function appendBytes(parent, bytes) {
  for (const piece of utf8Pieces(bytes)) {
    if (piece.bad)
      parent.append(element('span', { class: 'bad', 'data-hex': hex(piece.bad) }, '\uFFFD'));
    else
      appendText(parent, piece.text, false, true);
  }
}
