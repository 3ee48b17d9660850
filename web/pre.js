// Runs before the game starts: the saved data's folder from the browser's storage, the command line
// from the page's address, and the hooks the game calls (a committed save, the run's end).
var Module = typeof Module !== "undefined" ? Module : {};
(function () {
  var SAVE_DIR = "/save";
  var params = new URLSearchParams(typeof location !== "undefined" ? location.search : "");
  var args = ["--data-dir", SAVE_DIR, "--report", "/run-report.json"];
  // A bot run for tests and curious people: ?bot=1&seed=S&levels=N (&untilMap=M, &frames=F).
  if (params.get("bot") === "1") args.push("--bot");
  var numeric = { seed: "--seed", levels: "--levels", untilMap: "--until-map", frames: "--frames" };
  Object.keys(numeric).forEach(function (key) {
    var v = params.get(key);
    if (v !== null && /^[0-9]{1,12}$/.test(v)) args.push(numeric[key], v);
  });
  Module.arguments = args;

  var syncing = false;
  var again = false;
  // Copies the save folder into IndexedDB; writes that come while a copy runs are taken by the next.
  function persist() {
    if (syncing) { again = true; return; }
    syncing = true;
    Module.gunmanSaving = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("gunman: saving to the browser's storage failed:", err);
      if (again) { again = false; persist(); } else { Module.gunmanSaving = false; }
    });
  }
  Module.gunmanSaved = persist;
  Module.gunmanPersist = persist;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(SAVE_DIR);
    FS.mount(IDBFS, {}, SAVE_DIR);
    addRunDependency("gunman-save");
    FS.syncfs(true, function (err) {
      if (err) console.warn("gunman: the saved data could not be read from the browser's storage:", err);
      removeRunDependency("gunman-save");
    });
  });

  Module.gunmanExited = function (code) {
    var report = null;
    try {
      report = JSON.parse(FS.readFile("/run-report.json", { encoding: "utf8" }));
    } catch (e) {
      console.warn("gunman: no run report:", e);
    }
    Module.gunmanReport = report;
    Module.gunmanExitCode = code;
    persist();
    if (Module.onGunmanExit) Module.onGunmanExit(code, report);
  };
})();
