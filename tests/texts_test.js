// The page's catalogues, web/lang/en.json and web/lang/hu.json, as a learner reads them: every
// entry says something, each language fills in the same placeholders, the Hungarian is
// Hungarian where a Hungarian word is due, and it is written the Hungarian way (its quotation
// marks, a no-break space between a number and its noun).
//
//   ZELVANOR_WEB=web node --test tests/texts_test.js
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { test } = require('node:test');

const catalogue = (language) =>
  JSON.parse(fs.readFileSync(path.join(process.env.ZELVANOR_WEB, 'lang', `${language}.json`), 'utf8'));
const en = catalogue('en');
const hu = catalogue('hu');

// Entries whose Hungarian must not be the English left in place: one or more of each module's
// texts, the short ones first (a label copied over is the easiest to miss)
const TRANSLATED = [
  'notices.undo', 'editors.download', 'editors.missing', 'editors.lineEnds', 'parts.printed', 'cards.copy',
  'cases.more', 'rules.group', 'links.copied', 'saving.kept', 'stepview.open', 'stepview.first', 'stepview.next',
  'stepview.stored', 'stepview.position', 'readmodel.countOf', 'readmodel.afterGood', 'readmodel.blanks',
  'predict.switch', 'predict.showOutput', 'predict.showRead', 'predict.score', 'mistakes.heading', 'mistakes.none',
  'transcript.ends', 'textmarks.tab', 'words.bytes',
];

// forms: an entry's texts, one, or one a plural form
const forms = (entry) => (typeof entry === 'object' ? Object.values(entry) : [entry]);

// placeholders: the names of an entry's {name} placeholders, in all its forms, sorted
const placeholders = (entry) =>
  [...new Set(forms(entry).flatMap((form) => [...form.matchAll(/\{(\w+)\}/g)].map((m) => m[1])))].sort();

test('both languages have the same entries, each with the same placeholders', () => {
  assert.deepEqual(Object.keys(hu).sort(), Object.keys(en).sort());
  for (const key of Object.keys(en))
    assert.deepEqual(placeholders(hu[key]), placeholders(en[key]), key);
});

test('every entry, in every plural form, says something', () => {
  for (const [language, texts] of [['en', en], ['hu', hu]])
    for (const [key, entry] of Object.entries(texts)) {
      assert.ok(forms(entry).length > 0, `${language} ${key}`);
      for (const form of forms(entry))
        assert.ok(typeof form === 'string' && form.trim() !== '', `${language} ${key}`);
      if (typeof entry === 'object')
        assert.ok('other' in entry, `${language} ${key} has no "other" form`);
    }
});

test('the Hungarian is not the English left in place', () => {
  for (const key of TRANSLATED) {
    assert.ok(key in en, key);
    assert.notDeepEqual(hu[key], en[key], key);
  }
});

test('the Hungarian quotes „so”, and joins a count to its noun with a no-break space', () => {
  for (const [key, entry] of Object.entries(hu))
    for (const form of forms(entry)) {
      assert.doesNotMatch(form, /[“‘]/, `${key}: „…” in Hungarian`);
      assert.doesNotMatch(form, /\{(count|n|megabytes)\} [^{]/, `${key}: a no-break space after the number`);
    }
});
