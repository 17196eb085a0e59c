// The site's static server on a free port of the loopback, for tests.
import {serve} from '../../server.mjs';

// Serves dir; resolves to {url, close}.
export async function startServer(dir) {
  const server = await serve(dir, {port: 0, host: '127.0.0.1'});
  const {port} = server.address();
  return {
    url: `http://127.0.0.1:${port}/`,
    close: () => new Promise((done) => {
      server.closeAllConnections();
      server.close(() => done());
    }),
  };
}
