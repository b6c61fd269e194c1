// unseen.js: the bytes of a file that a learner cannot see in an editor, as facts: byte order
// marks, no-break spaces, the other Unicode spaces and zero-width characters, NUL bytes and bytes
// that are not UTF-8, where each kind stands first and how many there are; whether the whole file
// is UTF-16 or Windows-1250; and the mends: each returns new bytes, UTF-8 without a byte order
// mark, and leaves the bytes it was given as they were.  No DOM, so node tests it.

import { decoder, joinBytes, utf8, utf8Pieces } from './bytes.js';

// Windows-1250, bytes 80 to FF, as the code page maps them to Unicode; null where it maps none
const CP1250 = [
  0x20ac, null, 0x201a, null, 0x201e, 0x2026, 0x2020, 0x2021, null, 0x2030, 0x0160, 0x2039, 0x015a, 0x0164, 0x017d, 0x0179,
  null, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, null, 0x2122, 0x0161, 0x203a, 0x015b, 0x0165, 0x017e, 0x017a,
  0x00a0, 0x02c7, 0x02d8, 0x0141, 0x00a4, 0x0104, 0x00a6, 0x00a7, 0x00a8, 0x00a9, 0x015e, 0x00ab, 0x00ac, 0x00ad, 0x00ae, 0x017b,
  0x00b0, 0x00b1, 0x02db, 0x0142, 0x00b4, 0x00b5, 0x00b6, 0x00b7, 0x00b8, 0x0105, 0x015f, 0x00bb, 0x013d, 0x02dd, 0x013e, 0x017c,
  0x0154, 0x00c1, 0x00c2, 0x0102, 0x00c4, 0x0139, 0x0106, 0x00c7, 0x010c, 0x00c9, 0x0118, 0x00cb, 0x011a, 0x00cd, 0x00ce, 0x010e,
  0x0110, 0x0143, 0x0147, 0x00d3, 0x00d4, 0x0150, 0x00d6, 0x00d7, 0x0158, 0x016e, 0x00da, 0x0170, 0x00dc, 0x00dd, 0x0162, 0x00df,
  0x0155, 0x00e1, 0x00e2, 0x0103, 0x00e4, 0x013a, 0x0107, 0x00e7, 0x010d, 0x00e9, 0x0119, 0x00eb, 0x011b, 0x00ed, 0x00ee, 0x010f,
  0x0111, 0x0144, 0x0148, 0x00f3, 0x00f4, 0x0151, 0x00f6, 0x00f7, 0x0159, 0x016f, 0x00fa, 0x0171, 0x00fc, 0x00fd, 0x0163, 0x02d9,
];

// The Hungarian accented letters, small and capital
const HUNGARIAN = 'áéíóöőúüűÁÉÍÓÖŐÚÜŰ';

// The characters that unseenOf finds, by their UTF-8 bytes: kind, first bytes, and the range of
// the last byte: the byte order mark, the no-break space, NUL, and the Unicode spaces and
// zero-width characters that are not whitespace to >> (U+2000 to U+200D, U+202F, U+205F, U+3000)
const UNSEEN = [
  ['bom', [0xef, 0xbb], 0xbf, 0xbf], ['nbsp', [0xc2], 0xa0, 0xa0], ['nul', [], 0x00, 0x00],
  ['spaces', [0xe2, 0x80], 0x80, 0x8d], ['spaces', [0xe2, 0x80], 0xaf, 0xaf], ['spaces', [0xe2, 0x81], 0x9f, 0x9f],
  ['spaces', [0xe3, 0x80], 0x80, 0x80],
];
const LEADS = new Set(UNSEEN.map(([, lead, low]) => (lead.length > 0 ? lead[0] : low)));

// The decoder that tells whether bytes are UTF-8 throughout
const strict = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

// isUtf8: whether bytes are UTF-8 throughout
function isUtf8(bytes) {
  try {
    strict.decode(bytes);
    return true;
  } catch {
    return false;
  }
}

// fromCp1250: the text that bytes stand for in Windows-1250; null when one of them stands for none
function fromCp1250(bytes) {
  let text = '';
  for (const b of bytes) {
    const code = b < 0x80 ? b : CP1250[b - 0x80];
    if (code === null)
      return null;
    text += String.fromCharCode(code);
  }
  return text;
}

// toCp1250: the bytes of text in Windows-1250; null when a character of it has none
function toCp1250(text) {
  const bytes = [];
  for (const c of text) {
    const code = c.charCodeAt(0);
    const b = code < 0x80 ? code : CP1250.indexOf(code) + 0x80;
    if (b < 0x80 && code >= 0x80)
      return null;
    bytes.push(b);
  }
  return Uint8Array.from(bytes);
}

// utf16Of: the byte order of bytes when they are UTF-16 ('le' or 'be'): a byte order mark FF FE or
// FE FF, or NUL as every other byte beside ASCII letters (at least half of the characters), in a
// text whose surrogates all pair; null when they are not
function utf16Of(bytes) {
  if (bytes.length < 2 || bytes.length % 2 !== 0 || (bytes[0] < 0xfe && bytes.indexOf(0) < 0))
    return null;
  if (bytes[0] === 0xff && bytes[1] === 0xfe)
    return pairsWell(bytes, 'le') ? 'le' : null;
  if (bytes[0] === 0xfe && bytes[1] === 0xff)
    return pairsWell(bytes, 'be') ? 'be' : null;
  const ascii = (high, low) => {
    let n = 0;
    for (let i = 0; i < bytes.length; i += 2)
      n += bytes[i + high] === 0 && bytes[i + low] !== 0 && bytes[i + low] < 0x80 ? 1 : 0;
    return n * 2 >= bytes.length / 2;
  };
  if (ascii(1, 0) && pairsWell(bytes, 'le'))
    return 'le';
  if (ascii(0, 1) && pairsWell(bytes, 'be'))
    return 'be';
  return null;
}

// pairsWell: whether each surrogate of the UTF-16 text in bytes (byte order order) is in a pair
function pairsWell(bytes, order) {
  const units = unitsOf(bytes, order);
  for (let i = 0; i < units.length; ++i) {
    if (units[i] >= 0xd800 && units[i] <= 0xdbff && units[i + 1] >= 0xdc00 && units[i + 1] <= 0xdfff)
      ++i;
    else if (units[i] >= 0xd800 && units[i] <= 0xdfff)
      return false;
  }
  return true;
}

// unitsOf: the 16-bit units of bytes in byte order order
function unitsOf(bytes, order) {
  const units = [];
  for (let i = 0; i + 1 < bytes.length; i += 2)
    units.push(order === 'le' ? bytes[i] | (bytes[i + 1] << 8) : (bytes[i] << 8) | bytes[i + 1]);
  return units;
}

// isCp1250: whether bytes are Windows-1250 text: not UTF-8, no byte of them part of a UTF-8
// sequence beyond ASCII, no NUL, each byte beyond ASCII a character of the code page, and at least
// half of those Hungarian letters
function isCp1250(bytes) {
  if (isUtf8(bytes))
    return false;
  const pieces = utf8Pieces(bytes);
  if (!pieces.some((piece) => piece.bad) || pieces.some((piece) => piece.text && /[^\x00-\x7f]/.test(piece.text)))
    return false;
  const text = fromCp1250(bytes);
  if (text === null || text.includes('\0'))
    return false;
  const beyond = [...text].filter((c) => c.charCodeAt(0) >= 0x80);
  return beyond.filter((c) => HUNGARIAN.includes(c)).length * 2 >= beyond.length;
}

// unseenOf: what bytes hold that cannot be seen, one fact a kind, in this order: 'utf16' or
// 'cp1250' (the whole file, which then holds none of the other kinds), 'bom', 'nbsp', 'spaces',
// 'nul', 'notUtf8'; each with the line (from 1) and byte offset (from 0) where it stands first,
// how many there are (for UTF-16: its NUL bytes; for Windows-1250: its bytes beyond ASCII); for
// UTF-16 its byte order too, and for 'spaces' the code of the first; none for a file of none
export function unseenOf(bytes) {
  const order = utf16Of(bytes);
  if (order !== null) {
    const nul = bytes.indexOf(0);
    return [{ kind: 'utf16', order, ...placeOf(bytes, nul < 0 ? 0 : nul), count: bytes.filter((b) => b === 0).length }];
  }
  if (isCp1250(bytes)) {
    const first = bytes.findIndex((b) => b >= 0x80);
    return [{ kind: 'cp1250', ...placeOf(bytes, first), count: bytes.filter((b) => b >= 0x80).length }];
  }
  const found = new Map();
  const note = (kind, at, more = {}) => {
    if (found.has(kind))
      ++found.get(kind).count;
    else
      found.set(kind, { kind, ...placeOf(bytes, at), count: 1, ...more });
  };
  // in UTF-8 no character's bytes start inside another's, and these are whole characters
  const first = Math.min(...[...LEADS].map((b) => bytes.indexOf(b)).filter((at) => at >= 0));
  for (let at = first; at < bytes.length; ++at) {
    if (!LEADS.has(bytes[at]))
      continue;
    for (const [kind, lead, low, high] of UNSEEN) {
      const last = bytes[at + lead.length];
      if (last >= low && last <= high && lead.every((b, k) => bytes[at + k] === b)) {
        note(kind, at, kind === 'spaces' ? { code: decoder.decode(bytes.subarray(at, at + 3)).charCodeAt(0) } : {});
        break;
      }
    }
  }
  for (const piece of isUtf8(bytes) ? [] : utf8Pieces(bytes).filter((p) => p.bad))
    piece.bad.forEach((_, i) => note('notUtf8', piece.bad.byteOffset - bytes.byteOffset + i));
  return ['bom', 'nbsp', 'spaces', 'nul', 'notUtf8'].filter((kind) => found.has(kind)).map((kind) => found.get(kind));
}

// placeOf: the line (from 1) and byte offset of byte at of bytes
function placeOf(bytes, at) {
  let line = 1;
  for (let i = 0; i < at; ++i)
    line += bytes[i] === 10 ? 1 : 0;
  return { line, offset: at };
}

// The mends, by the kind of fact that offers one: each gives the bytes mended
export const MENDS = {
  bom: (bytes) => replaced(bytes, [0xef, 0xbb, 0xbf], []),
  nbsp: (bytes) => replaced(bytes, [0xc2, 0xa0], [0x20]),
  utf16: (bytes) => {
    const units = unitsOf(bytes, utf16Of(bytes));
    let text = '';
    for (let i = units[0] === 0xfeff ? 1 : 0; i < units.length; i += 0x8000)
      text += String.fromCharCode(...units.slice(i, i + 0x8000));
    return utf8.encode(text);
  },
  cp1250: (bytes) => utf8.encode(fromCp1250(bytes)),
};

// replaced: bytes with each run of the bytes of from in place of those of to (in UTF-8 a
// character's bytes never start inside another's, so this replaces that character)
function replaced(bytes, from, to) {
  const parts = [];
  let start = 0;
  for (let i = 0; i + from.length <= bytes.length; ++i)
    if (from.every((b, k) => bytes[i + k] === b)) {
      parts.push(bytes.subarray(start, i), Uint8Array.from(to));
      start = i + from.length;
      i = start - 1;
    }
  parts.push(bytes.subarray(start));
  return joinBytes(...parts);
}

// encoded: text saved as an editor saves it: 'UTF-16' as Notepad's "Unicode" (little-endian,
// with its byte order mark), 'Windows-1250' in that code page, and UTF-8 when saved is none
export function encoded(text, saved) {
  if (saved === 'Windows-1250')
    return toCp1250(text);
  if (saved !== 'UTF-16')
    return utf8.encode(text);
  const bytes = new Uint8Array(2 + text.length * 2);
  bytes.set([0xff, 0xfe]);
  for (let i = 0; i < text.length; ++i)
    bytes.set([text.charCodeAt(i) & 0xff, text.charCodeAt(i) >> 8], 2 + 2 * i);
  return bytes;
}
