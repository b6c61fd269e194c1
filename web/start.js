// start.js: the page's start, the last room: the sections made, the controls wired, the files
// of the page's address (or the samples) shown, and the first run

// start: the sections made and the controls wired, the files of the page's address (or the
// samples) shown, and the first run
function start() {
  DATA.cards.forEach(makePart);
  files.forEach((file, index) => editors.push(makeEditor(file, index, partOf(file).file)));
  parts.forEach(makeCard);
  makeClosingNotes(parts[0]);
  parts.forEach(makeRules);
  makeStepViews();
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
  $('whitespace').addEventListener('change', showWhitespace);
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
  if (location.hash.length > 1)
    openLink(location.hash.slice(1));
  editors.forEach(showFile);
  document.body.classList.toggle('show-whitespace', marking());
  changed();
}

// showWhitespace: the whitespace marked, or not, as the switch says, in the files and the run
function showWhitespace() {
  document.body.classList.toggle('show-whitespace', marking());
  editors.forEach(showMirror);
  if (shown)
    show(shown);
}

start();
