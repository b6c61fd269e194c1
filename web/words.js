// words.js: lists and counts said in words

const PLURALS = new Intl.PluralRules('en');

// counted: a number with its noun, the noun agreeing with it: "1 byte", "3 bytes"
export function counted(n, one, many = `${one}s`) {
  return `${n.toLocaleString('en')} ${PLURALS.select(n) === 'one' ? one : many}`;
}

// names: a list of names in words: "a", "a and b", "a, b and c"
export function names(list) {
  return list.length < 2 ? list.join('') : `${list.slice(0, -1).join(', ')} and ${list[list.length - 1]}`;
}
