// What web/unseen.js finds in a file that a learner cannot see, and how it mends it, without a
// browser: one table of files, each with the facts found (kind, line, byte offset, how many) and
// the bytes that each mend it offers gives.
//
//   ZELVANOR_WEB=web node --test tests/unseen_test.js
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const { test } = require('node:test');

const bytes = (text) => Uint8Array.from(Buffer.from(text, 'latin1'));
const utf8 = (text) => Uint8Array.from(Buffer.from(text, 'utf8'));
const utf16le = (text) => Uint8Array.from(Buffer.from(text, 'utf16le'));
const utf16be = (text) => Uint8Array.from(Buffer.from(text, 'utf16le').swap16());

// Each case: the file's bytes, the facts found (in unseenOf's order), and for each kind that
// offers a mend, the bytes it gives
const CASES = [
  { name: 'a file of none of them: no fact', bytes: utf8('3\nalma körte szilva\n'), facts: [] },
  { name: 'an empty file', bytes: utf8(''), facts: [] },
  { name: 'a byte order mark at the start, before the count', bytes: utf8('\ufeff3\nalma körte szilva\n'),
    facts: [{ kind: 'bom', line: 1, offset: 0, count: 1 }], mended: { bom: utf8('3\nalma körte szilva\n') } },
  { name: 'a byte order mark inside, glued to a word', bytes: utf8('alma\n\ufeffkörte\n'),
    facts: [{ kind: 'bom', line: 2, offset: 5, count: 1 }], mended: { bom: utf8('alma\nkörte\n') } },
  { name: 'byte order marks at the start and the end', bytes: utf8('\ufeffalma\ufeff'),
    facts: [{ kind: 'bom', line: 1, offset: 0, count: 2 }], mended: { bom: utf8('alma') } },
  { name: 'a no-break space between two words', bytes: utf8('alma körte\u00a0szilva\n'),
    facts: [{ kind: 'nbsp', line: 1, offset: 11, count: 1 }], mended: { nbsp: utf8('alma körte szilva\n') } },
  { name: 'no-break spaces at the start and the end of lines', bytes: utf8('\u00a0a\nb\u00a0\n\u00a0'),
    facts: [{ kind: 'nbsp', line: 1, offset: 0, count: 3 }], mended: { nbsp: utf8(' a\nb \n ') } },
  { name: 'the other Unicode spaces and zero-width characters', bytes: utf8('a\u2009b\n\u200bc\u3000\n'),
    facts: [{ kind: 'spaces', line: 1, offset: 1, count: 3, code: 0x2009 }] },
  { name: 'a NUL byte inside a word', bytes: bytes('ab\0cd\n'), facts: [{ kind: 'nul', line: 1, offset: 2, count: 1 }] },
  { name: 'bytes that are not UTF-8 and no Hungarian letters: no conversion', bytes: bytes('a\n\xff\xfeb\x81'),
    facts: [{ kind: 'notUtf8', line: 2, offset: 2, count: 3 }] },
  { name: 'bytes 128 to 255: no conversion', bytes: Uint8Array.from({ length: 128 }, (_, i) => 128 + i),
    facts: [{ kind: 'notUtf8', line: 1, offset: 0, count: 128 }] },
  { name: 'everything mixed: a byte order mark, a no-break space, a thin space, a NUL, a byte FF',
    bytes: joinBytes(utf8('\ufeff2\na\u00a0b\u2009c\n'), bytes('d\0e\xff\n')),
    facts: [{ kind: 'bom', line: 1, offset: 0, count: 1 }, { kind: 'nbsp', line: 2, offset: 6, count: 1 },
      { kind: 'spaces', line: 2, offset: 9, count: 1, code: 0x2009 }, { kind: 'nul', line: 3, offset: 15, count: 1 },
      { kind: 'notUtf8', line: 3, offset: 17, count: 1 }],
    mended: { bom: joinBytes(utf8('2\na\u00a0b\u2009c\n'), bytes('d\0e\xff\n')),
      nbsp: joinBytes(utf8('\ufeff2\na b\u2009c\n'), bytes('d\0e\xff\n')) } },
  { name: 'UTF-16 little-endian with its byte order mark, as Notepad saves "Unicode"', bytes: utf16le('\ufeff2 2\r\nő ű\r\n'),
    facts: [{ kind: 'utf16', order: 'le', line: 1, offset: 3, count: 8 }], mended: { utf16: utf8('2 2\r\nő ű\r\n') } },
  { name: 'UTF-16 big-endian with its byte order mark', bytes: utf16be('\ufeffab\ncd'),
    facts: [{ kind: 'utf16', order: 'be', line: 1, offset: 2, count: 5 }], mended: { utf16: utf8('ab\ncd') } },
  { name: 'UTF-16 little-endian without a byte order mark, by its NUL bytes', bytes: utf16le('alma\nkörte\n'),
    facts: [{ kind: 'utf16', order: 'le', line: 1, offset: 1, count: 11 }], mended: { utf16: utf8('alma\nkörte\n') } },
  { name: 'UTF-16 big-endian without a byte order mark, by its NUL bytes', bytes: utf16be('x y\n'),
    facts: [{ kind: 'utf16', order: 'be', line: 1, offset: 0, count: 4 }], mended: { utf16: utf8('x y\n') } },
  { name: 'UTF-16 with a character beyond U+FFFF', bytes: utf16le('a\u{1f600}b'),
    facts: [{ kind: 'utf16', order: 'le', line: 1, offset: 1, count: 3 }], mended: { utf16: utf8('a\u{1f600}b') } },
  { name: 'a lone surrogate: not UTF-16', bytes: bytes('a\0\0\xd8b\0'), facts: [{ kind: 'nul', line: 1, offset: 1, count: 3 }, { kind: 'notUtf8', line: 1, offset: 3, count: 1 }] },
  { name: 'Windows-1250, an accented letter at the start', bytes: bytes('\xe1rv\xedzt\xfbr\xf5\n'),
    facts: [{ kind: 'cp1250', line: 1, offset: 0, count: 4 }], mended: { cp1250: utf8('árvíztűrő\n') } },
  { name: 'Windows-1250, accented letters inside and at the end', bytes: bytes('alma k\xf6rte\nT\xdcK\xd6RF\xdar\xd3G\xc9P'),
    facts: [{ kind: 'cp1250', line: 1, offset: 6, count: 6 }], mended: { cp1250: utf8('alma körte\nTÜKÖRFÚrÓGÉP') } },
  { name: 'Windows-1250 beside UTF-8 letters: no conversion', bytes: joinBytes(utf8('körte '), bytes('k\xf6rte')),
    facts: [{ kind: 'notUtf8', line: 1, offset: 8, count: 1 }] },
];

// joinBytes: the byte arrays one after the other
function joinBytes(...parts) {
  return Uint8Array.from(Buffer.concat(parts.map((part) => Buffer.from(part))));
}

// load: web/unseen.js as the page imports it
function load() {
  return import(pathToFileURL(path.join(process.env.ZELVANOR_WEB, 'unseen.js')));
}

for (const c of CASES)
  test(c.name, async () => {
    const unseen = await load();
    const original = Uint8Array.from(c.bytes);
    assert.deepEqual(unseen.unseenOf(c.bytes), c.facts);
    const offered = c.facts.map((fact) => fact.kind).filter((kind) => kind in unseen.MENDS);
    assert.deepEqual(offered, Object.keys(c.mended || {}), 'the mends offered');
    for (const kind of offered) {
      const mended = unseen.MENDS[kind](c.bytes);
      assert.deepEqual(Buffer.from(mended), Buffer.from(c.mended[kind]), `mended: ${kind}`);
      assert.ok(!unseen.unseenOf(mended).some((fact) => fact.kind === kind), `nothing left to mend: ${kind}`);
    }
    assert.deepEqual(c.bytes, original, 'the bytes given stay as they were, for Undo');
  });

test('Windows-1250: the Hungarian letters both ways', async () => {
  const { encoded, MENDS, unseenOf } = await load();
  const letters = 'áéíóöőúüűÁÉÍÓÖŐÚÜŰ';
  const codes = [0xe1, 0xe9, 0xed, 0xf3, 0xf6, 0xf5, 0xfa, 0xfc, 0xfb, 0xc1, 0xc9, 0xcd, 0xd3, 0xd6, 0xd5, 0xda, 0xdc, 0xdb];
  assert.deepEqual(Array.from(encoded(letters, 'Windows-1250')), codes);
  assert.deepEqual(Buffer.from(MENDS.cp1250(Uint8Array.from(codes))), Buffer.from(utf8(letters)));
  assert.deepEqual(unseenOf(bytes('\xe1\x81')).map((fact) => fact.kind), ['notUtf8'], 'a byte the code page maps to nothing');
});

test('the ready-made cases: each file shows its kind of bytes, and that alone', async () => {
  const { encoded, unseenOf } = await load();
  const { cases } = JSON.parse(fs.readFileSync(path.join(process.env.ZELVANOR_WEB, 'unseen-cases.json'), 'utf8'));
  assert.deepEqual(cases.map((c) => c.shows), ['bom', 'nbsp', 'utf16', 'cp1250']);
  for (const c of cases)
    assert.deepEqual(unseenOf(encoded(c.text, c.saved)).map((fact) => fact.kind), [c.shows], c.name);
});
