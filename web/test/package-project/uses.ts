// How a TypeScript user calls the package; compiled with tsc --noEmit --strict
// against the installed package, so index.d.ts must match what the code offers.
import {createEngine, type OrvaneEngine, type OrvaneMessage, type OrvaneWorker} from 'orvane';

export async function play(): Promise<string> {
  const engine: OrvaneEngine = await createEngine('orvane-random', {wasm: new URL('file:///x.wasm')});
  const lines: string[] = [];
  engine.on('line', (line) => lines.push(line)).on('error', (error) => lines.push(error.message));
  engine.send('uci');
  const answer = await engine.legal({variant: 'gothic', fen: 'startpos', moves: ['e2e4']});
  engine.quit();
  return answer.ok ? answer.moves.join(' ') : answer.error;
}

export function raw(worker: OrvaneWorker): void {
  worker.postMessage({type: 'legal', id: 1, variant: 'caparandom', fen: 'startpos'});
  worker.onmessage = (event: MessageEvent<OrvaneMessage>) => {
    const data = event.data;
    if (typeof data === 'string') console.log(data);
    else if (data.type === 'error') console.error(data.error);
  };
}
