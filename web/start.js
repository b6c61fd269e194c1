// start.js: the page's start, the last room: the controls wired, the files of the page's
// address (or the samples) shown, and the first run

// start: the controls wired, the files of the page's address (or the samples) shown, and the
// first run
function start() {
  makeCasePicker();
  $('run').addEventListener('click', () => {
    $('status').textContent = '';
    run();
  });
  $('reset').addEventListener('click', () => {
    files.forEach((file) => setFile(file, file.sample));
    editors.forEach(showFile);
    $('notice').textContent = '';
    changed();
  });
  $('whitespace').addEventListener('change', () => {
    document.body.classList.toggle('show-whitespace', marking());
    editors.forEach(showMirror);
    if (shown)
      show(shown);
  });
  $('copy-link').addEventListener('click', copyLink);
  $('open-link').addEventListener('click', () => {
    const pasted = $('paste').value.trim();
    openLink(pasted.includes('#') ? pasted.slice(pasted.indexOf('#') + 1) : pasted);
    changed();
  });
  window.addEventListener('hashchange', () => {
    openLink(location.hash.slice(1));
    changed();
  });
  window.addEventListener('resize', align);
  if (location.hash.length > 1)
    openLink(location.hash.slice(1));
  editors.forEach(showFile);
  document.body.classList.toggle('show-whitespace', marking());
  changed();
}

start();
