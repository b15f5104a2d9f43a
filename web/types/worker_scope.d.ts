// What a study worker finds in its scope once importScripts has loaded vok_sim_web.js.

// The options a worker hands VokSimModule: its own module's output, and the compiled module
// the page gave it, instantiated instead of fetched.
interface WorkerModuleOptions {
  print: (text: string) => void;
  printErr: (text: string) => void;
  instantiateWasm: WasmInstantiator;
}

declare function VokSimModule(options: WorkerModuleOptions): Promise<VokModule>;
