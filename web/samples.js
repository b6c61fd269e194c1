// samples.js: whether the page opens with its samples, which the head script marks before the
// body is parsed (<html data-samples>), so that the run build.js painted into the page shows only
// then (page.css); and the mark of files kept in the browser's storage that it needs to know it

// The key, beside the page's path, under which the browser's localStorage marks that its
// IndexedDB keeps files of this page for a reload: IndexedDB answers only after the body is
// parsed, and the head script must know before
const KEPT = 'zelvanor kept files: ';

// markKept: marks, or unmarks, that the browser's storage keeps files of this page
export function markKept(on) {
  try {
    if (on)
      localStorage.setItem(KEPT + location.pathname, '1');
    else
      localStorage.removeItem(KEPT + location.pathname);
  } catch (e) {
    // a browser that keeps no localStorage for the page keeps no IndexedDB either
  }
}

// keptHere: whether the mark says that the browser's storage keeps files of this page
function keptHere() {
  try {
    return localStorage.getItem(KEPT + location.pathname) !== null;
  } catch (e) {
    return false;
  }
}

// markSamples: <html data-samples> when the page opens with the samples, which lets the painted
// run show (page.css): its address names nothing but its language, and the browser keeps no
// files of it
export function markSamples() {
  const named = location.hash.slice(1).split('&').filter((part) => part !== '' && !part.startsWith('lang='));
  document.documentElement.toggleAttribute('data-samples', named.length === 0 && !keptHere());
}
