// words.js: lists said in words

// names: a list of names in words: "a", "a and b", "a, b and c"
export function names(list) {
  return list.length < 2 ? list.join('') : `${list.slice(0, -1).join(', ')} and ${list[list.length - 1]}`;
}
