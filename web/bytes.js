// bytes.js: the files' bytes: base64 and base64url, UTF-8 as the decoder reads it, and a file's
// bytes as the text its editor holds, every byte kept

// The text codecs: UTF-8 out, and in as the standard decoder reads it (with the bytes of a BOM
// kept as a character)
export const utf8 = new TextEncoder();
export const decoder = new TextDecoder('utf-8', { ignoreBOM: true });

// fromBase64: the bytes of base64 text
export function fromBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i)
    bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// toBase64url: bytes in base64url without padding (RFC 4648 section 5)
export function toBase64url(bytes) {
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000)
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// fromBase64url: the bytes of base64url text, without padding or padded with "=" to a multiple
// of 4 characters; null when it is anything else, or not as toBase64url writes those bytes
export function fromBase64url(text) {
  const found = /^([A-Za-z0-9_-]*)(=*)$/.exec(text);
  if (!found)
    return null;
  const [, bare, padding] = found;
  if (bare.length % 4 === 1 || (padding !== '' && padding.length !== (4 - bare.length % 4) % 4))
    return null;
  const bytes = fromBase64(bare.replace(/-/g, '+').replace(/_/g, '/'));
  return toBase64url(bytes) === bare ? bytes : null;
}

// sameBytes: whether a and b hold the same bytes
export function sameBytes(a, b) {
  if (a.length !== b.length)
    return false;
  for (let i = 0; i < a.length; ++i)
    if (a[i] !== b[i])
      return false;
  return true;
}

// joinBytes: the byte arrays given, one after the other
export function joinBytes(...parts) {
  const all = new Uint8Array(parts.reduce((n, part) => n + part.length, 0));
  let at = 0;
  for (const part of parts) {
    all.set(part, at);
    at += part.length;
  }
  return all;
}

// hex: bytes as two hex digits each, separated by blanks
export function hex(bytes) {
  return Array.from(bytes, (b) => b.toString(16).toUpperCase().padStart(2, '0')).join(' ');
}

// utf8Pieces: bytes split as the standard TextDecoder reads them: runs of well-formed UTF-8
// ({text}), and each ill-formed sequence that it replaces with one U+FFFD ({bad})
export function utf8Pieces(bytes) {
  const pieces = [];
  let start = 0;
  let i = 0;
  while (i < bytes.length) {
    const length = sequenceLength(bytes, i);
    if (length > 0) {
      i += length;
      continue;
    }
    const end = i + badLength(bytes, i);
    if (start < i)
      pieces.push({ text: decoder.decode(bytes.subarray(start, i)) });
    pieces.push({ bad: bytes.subarray(i, end) });
    i = end;
    start = end;
  }
  if (start < bytes.length)
    pieces.push({ text: decoder.decode(bytes.subarray(start)) });
  return pieces;
}

// sequenceLength: the length of the well-formed UTF-8 sequence at bytes[i], 0 if there is none
function sequenceLength(bytes, i) {
  const [length, low, high] = leadOf(bytes[i]);
  if (length === 1)
    return 1;
  if (length === 0 || i + length > bytes.length)
    return 0;
  for (let k = 1; k < length; ++k) {
    const b = bytes[i + k];
    if (b < (k === 1 ? low : 0x80) || b > (k === 1 ? high : 0xbf))
      return 0;
  }
  return length;
}

// badLength: how many bytes from bytes[i] the decoder replaces with one U+FFFD: the lead byte
// and the continuation bytes that still fitted it (the longest start of a sequence)
function badLength(bytes, i) {
  const [length, low, high] = leadOf(bytes[i]);
  let k = 1;
  while (k < length && i + k < bytes.length &&
         bytes[i + k] >= (k === 1 ? low : 0x80) && bytes[i + k] <= (k === 1 ? high : 0xbf))
    ++k;
  return k;
}

// leadOf: for a sequence's first byte, its length (0: it starts none) and the range of the
// byte after it
function leadOf(b) {
  if (b < 0x80) return [1, 0, 0];
  if (b >= 0xc2 && b <= 0xdf) return [2, 0x80, 0xbf];
  if (b === 0xe0) return [3, 0xa0, 0xbf];
  if (b === 0xed) return [3, 0x80, 0x9f];
  if (b >= 0xe1 && b <= 0xef) return [3, 0x80, 0xbf];
  if (b === 0xf0) return [4, 0x90, 0xbf];
  if (b >= 0xf1 && b <= 0xf3) return [4, 0x80, 0xbf];
  if (b === 0xf4) return [4, 0x80, 0x8f];
  return [0, 0, 0];
}

// --- A file in its editor ---------------------------------------------------------------

// Where the characters that stand for bytes that are not UTF-8 start: byte B is U+EF00 + B
// (U+EF80 to U+EFFF, in Unicode's private use area)
export const STAND_INS = 0xef00;

// standIns: bytes as the characters that stand for them in the editor
export const standIns = (bytes) => String.fromCharCode(...Array.from(bytes, (b) => STAND_INS + b));

// hasCrlf: whether the bytes hold a CR LF
export function hasCrlf(bytes) {
  return bytes.some((b, i) => b === 13 && bytes[i + 1] === 10);
}

// docOf: the text an editor holds for bytes: their UTF-8 as it is, CRs and NULs included, and
// each byte that is not UTF-8 as its stand-in; a character U+EF80 to U+EFFF of the file becomes
// the stand-ins of its three bytes, so that every text goes back to its own bytes
export function docOf(bytes) {
  let text = '';
  for (const piece of utf8Pieces(bytes))
    text += piece.bad ? standIns(piece.bad) : piece.text.replace(/[\uef80-\uefff]/g, (c) => standIns(utf8.encode(c)));
  return text;
}

// bytesOfDoc: the bytes of an editor's text: each stand-in as its byte, the rest in UTF-8
export function bytesOfDoc(text) {
  return joinBytes(...text.split(/([\uef80-\uefff]+)/).map((part, i) =>
    (i % 2 === 1 ? Uint8Array.from(part, (c) => c.charCodeAt(0) - STAND_INS) : utf8.encode(part))));
}
