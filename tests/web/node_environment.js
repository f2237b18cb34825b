// Under node, the program sees the process environment (test fixtures are found through it).
if (typeof process === 'object' && process.env) {
  Module['preRun'] = (Module['preRun'] || []).concat([function () {
    for (var name in process.env) ENV[name] = process.env[name];
  }]);
}
