// language.js: which of its languages the page shows: the one its link names (lang= in the part
// after "#", beside the files), else the first of the browser's preferred languages that it has,
// else English; settled by the script in page.html's head before the body is parsed

// languageOf: the page's language among languages (their tags, such as "hu"), from a link's part
// after "#" (fragment) and the browser's preferred languages (navigator.languages), and what
// chose it: 'link', 'browser' or, with neither, 'default'
export function languageOf(fragment, preferred, languages) {
  const named = fragment.split('&').map((part) => /^lang=(.*)$/.exec(part)).find(Boolean);
  if (named && languages.includes(named[1]))
    return { language: named[1], from: 'link' };
  const liked = preferred.map((tag) => tag.split('-')[0].toLowerCase()).find((tag) => languages.includes(tag));
  return liked ? { language: liked, from: 'browser' } : { language: 'en', from: 'default' };
}

// settle: <html lang>, the title and each text of page.html (an element data-text="KEY", empty
// in the file) in the language languageOf chooses, from page.html's texts by language, which
// build.js put into the head (the element "page-texts"): each text as soon as the parser puts
// its element into the page, which is before the browser paints it
export function settle() {
  const texts = JSON.parse(document.getElementById('page-texts').textContent);
  const { language } = languageOf(location.hash.slice(1), navigator.languages || [], Object.keys(texts));
  document.documentElement.lang = language;
  document.title = texts[language]['page.title'];
  const observer = new MutationObserver((records) => {
    for (const node of records.flatMap((record) => [...record.addedNodes]))
      if (node.dataset && node.dataset.text)
        putText(node, texts[language][node.dataset.text]);
  });
  observer.observe(document, { childList: true, subtree: true });
  document.addEventListener('DOMContentLoaded', () => observer.disconnect());
}

// putText: a text of page.html in its element, its `code` in code type and its *words* looking
// as standard error does
export function putText(element, entry) {
  element.replaceChildren(...entry.split(/(`[^`]+`|\*[^*]+\*)/).filter(Boolean).map((piece) => {
    if (!/^[`*]/.test(piece))
      return piece;
    const marked = document.createElement(piece[0] === '`' ? 'code' : 'span');
    if (piece[0] === '*')
      marked.className = 'err';
    marked.textContent = piece.slice(1, -1);
    return marked;
  }));
}
