// Headless Chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe):
// messages are JSON texts, each ended by a NUL, written to the browser's fd 3 and read from its
// fd 4. No port is opened and no WebSocket client is needed.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export const kChromium = process.env.CHROMIUM || '/usr/bin/chromium';

// Flags that keep the browser from reaching out on its own: no updates, no sync, no first-run
// pages, no background fetches; and a profile of its own that is thrown away after.
function BrowserFlags(profile) {
    const flags = [
        '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--no-default-browser-check', '--disable-default-apps', '--disable-extensions',
        '--disable-domain-reliability', '--disable-breakpad', '--mute-audio',
        '--hide-scrollbars', '--remote-debugging-pipe', `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox refuses to start as root.
    if (process.getuid && process.getuid() === 0) {
        flags.push('--no-sandbox');
    }
    return flags;
}

export class Browser {
    constructor() {
        this.profile = mkdtempSync(join(tmpdir(), 'tardimancer-chromium-'));
        this.process = spawn(kChromium, [...BrowserFlags(this.profile), 'about:blank'], {
            stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
        });
        this.stderr = '';
        this.process.stderr.on('data', (chunk) => { this.stderr += chunk; });
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        // A browser that cannot start or has gone shows as its end, below.
        this.process.on('error', (error) => { this.stderr += String(error); });
        this.process.stdio[3].on('error', () => {});
        this.exited = new Promise((resolve) => this.process.on('close', resolve));
        // A browser that dies answers nothing more: every command still waiting fails.
        this.exited.then((code) => {
            for (const { method, reject } of this.pending.values()) {
                reject(new Error(`${method}: Chromium ended (${code}):\n${this.stderr.slice(-2000)}`));
            }
            this.pending.clear();
        });
        let buffered = Buffer.alloc(0);
        this.process.stdio[4].on('data', (chunk) => {
            buffered = Buffer.concat([buffered, chunk]);
            let end;
            while ((end = buffered.indexOf(0)) >= 0) {
                this.dispatch(JSON.parse(buffered.subarray(0, end).toString('utf8')));
                buffered = buffered.subarray(end + 1);
            }
        });
    }

    dispatch(message) {
        if (message.id !== undefined) {
            const waiting = this.pending.get(message.id);
            this.pending.delete(message.id);
            if (message.error) {
                waiting.reject(new Error(`${waiting.method}: ${message.error.message}`));
            } else {
                waiting.resolve(message.result);
            }
            return;
        }
        for (const listener of this.listeners) {
            listener(message);
        }
    }

    // Sends a command, to the browser or (with sessionId) to one page; resolves with its result.
    send(method, params = {}, sessionId = undefined) {
        const id = this.nextId++;
        const message = { id, method, params };
        if (sessionId) {
            message.sessionId = sessionId;
        }
        this.process.stdio[3].write(JSON.stringify(message) + '\0');
        return new Promise((resolve, reject) => this.pending.set(id, { method, resolve, reject }));
    }

    // Calls listener(message) for every event (method, params, sessionId).
    onEvent(listener) {
        this.listeners.push(listener);
    }

    // Resolves with the params of the first event named `method` that `accept` takes.
    waitFor(method, accept = () => true, timeoutMs = 10000) {
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => reject(new Error(`no ${method} in ${timeoutMs} ms`)),
                                     timeoutMs);
            const listener = (message) => {
                if (message.method === method && accept(message.params, message.sessionId)) {
                    clearTimeout(timer);
                    this.listeners.splice(this.listeners.indexOf(listener), 1);
                    resolve(message.params);
                }
            };
            this.listeners.push(listener);
        });
    }

    async close() {
        try {
            await Promise.race([this.send('Browser.close'),
                                new Promise((resolve) => setTimeout(resolve, 2000))]);
        } catch {
            // The browser may already be gone.
        }
        const timer = setTimeout(() => this.process.kill('SIGKILL'), 5000);
        await this.exited;
        clearTimeout(timer);
        rmSync(this.profile, { recursive: true, force: true });
    }
}
