// The drill commands are being written.
