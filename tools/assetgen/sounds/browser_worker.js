// The sounds' worker (emscripten's --pre-js). The page starts several, named "INDEX/COUNT";
// once its runtime is up each makes its share of the scores it carries, the title tune among
// the first (the game plays it as it starts), posting first how many it will make.
Module['onRuntimeInitialized'] = function () {
  FS.mkdir('/made');
  var share = (self.name || '0/1').split('/').map(Number);
  var names = FS.readdir('/scores').filter(function (n) { return /\.snd$/.test(n); })
    .map(function (n) { return n.slice(0, -4); });
  names.sort(function (a, b) { return (b === 'nachalo') - (a === 'nachalo') || (a < b ? -1 : a > b); });
  names = names.filter(function (n, i) { return i % share[1] === share[0]; });
  postMessage({ count: names.length });
  names.forEach(function (name) {
    Module.ccall('irventa_make_sound', null, ['string'], [name]);
  });
};
