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

// settle: <html lang> and the page's title, from the titles by language that build.js put into
// the head (the element "titles"), as languageOf chooses
export function settle() {
  const titles = JSON.parse(document.getElementById('titles').textContent);
  const { language } = languageOf(location.hash.slice(1), navigator.languages || [], Object.keys(titles));
  document.documentElement.lang = language;
  document.title = titles[language];
}
