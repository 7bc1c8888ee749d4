// Keeps a part of a page that throws while drawing from taking the rest of the page
// with it: the part is replaced by its fallback, and the page goes on.
import { Component, type ComponentChildren } from "preact";

interface BoundaryProps {
  children?: ComponentChildren;
  fallback?: ComponentChildren;
  // A new value draws the part again, so a fault tied to one state does not stay for good.
  retry?: unknown;
}

export class Boundary extends Component<BoundaryProps, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  componentDidCatch(error: unknown) {
    console.error(error);
  }

  componentDidUpdate(previous: BoundaryProps) {
    if (this.state.failed && previous.retry !== this.props.retry) this.setState({ failed: false });
  }

  render() {
    return this.state.failed ? (this.props.fallback ?? null) : this.props.children;
  }
}
